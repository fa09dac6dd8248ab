// The shipped program comes back to a grown club with its clock moved by $BASSLINE_CLOCK_OFFSET:
// the welcome-back panel, its button pressed by a script, and the balance report's figures.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/file_io.h"
#include "support/game/opened_club.h"
#include "support/game_program.h"
#include "support/scratch_dir.h"

namespace bassline {
namespace {

// The components of the dump's objects, by type: the first of each.
nlohmann::json Component(const std::filesystem::path& dump, const std::string& type) {
    const auto state = nlohmann::json::parse(ReadWholeFile(dump).value_or("{}"));
    for (const auto& object : state["objects"])
        if (object["components"].contains(type)) return object["components"][type];
    return nullptr;
}

int Lines(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

TEST(AwayEarningsProgram, AnHourLaterTheButtonCollectsTheRateAndTheNextStartShowsNothing) {
    test::ScratchDir dir;
    test::ScratchDir data;
    test::WriteGrownClub(data.path());
    const auto dump = dir / "state.json";
    // The collect button, in the reference resolution's pixels from the bottom left.
    std::ofstream(dir / "collect.txt") << "3.0 down 540 810\n3.1 up\n";
    const auto run = [&](const char* offset, bool collect, bool report = false) {
        test::GameArgs args = test::GameArgs::Headless("4").DumpState(dump);
        if (collect) args.Script(dir / "collect.txt");
        if (report) args.Add({"--report", (dir / "report.html").string()});
        const auto result = test::RunGame(args, data.path(), {{"BASSLINE_CLOCK_OFFSET", std::string(offset)}});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result;
    };

    run("0", false);  // played, then closed
    const int32_t balance = Component(dump, "MoneyManager")["moneyAmount"];

    run("3600", true, true);
    const nlohmann::json away = Component(dump, "AwayEarnings");
    const nlohmann::json panel = Component(dump, "WelcomeBack");
    const double seconds = away["awaySeconds"];
    EXPECT_NEAR(seconds, 3600, 60);
    const int32_t amount = static_cast<int32_t>(std::floor(away["ratePerMinute"].get<double>() * (seconds / 60)));
    EXPECT_GT(amount, 0);
    EXPECT_EQ(panel["amount"], amount);
    EXPECT_EQ(panel["collected"], amount);
    EXPECT_EQ(away["owed"], 0);
    EXPECT_EQ(Component(dump, "MoneyManager")["moneyAmount"], balance + amount);
    const std::string page = ReadWholeFile(dir / "report.html").value_or("");
    EXPECT_NE(page.find("Collected in this run: " + std::to_string(amount)), std::string::npos);
    EXPECT_EQ(Lines(page, "does not hold"), 0) << "the away money is among the balance's rises";

    run("3600", false);  // the clock as it was
    EXPECT_EQ(Component(dump, "WelcomeBack")["shown"], false);
    EXPECT_EQ(Component(dump, "MoneyManager")["moneyAmount"], balance + amount);

    // A minute back: nothing, and one warning line.
    const auto back = run("3540", false);
    EXPECT_EQ(Component(dump, "WelcomeBack")["shown"], false);
    EXPECT_EQ(Lines(back.out + back.err, "was left"), 1) << back.out << back.err;

    // Ten days on: the cap.
    run("867600", false);
    const nlohmann::json capped = Component(dump, "AwayEarnings");
    EXPECT_EQ(capped["owed"], static_cast<int32_t>(std::floor(capped["ratePerMinute"].get<double>() *
                                                              capped["awayCapMinutes"].get<double>())));
}

// A player made of code presses the button too, before anything else.
TEST(AwayEarningsProgram, TheAutoplayCollectsFirst) {
    test::ScratchDir dir;
    test::ScratchDir data;
    test::WriteOpenedClub(data.path());  // not won: the run stays in this club
    const auto file = data / "kept_fields.json";
    auto store = nlohmann::json::parse(ReadWholeFile(file).value_or("{}"));
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    store["writtenAt"]["level-1"] = std::chrono::duration_cast<std::chrono::seconds>(now).count() - 600;
    ASSERT_TRUE(WriteFileAtomic(file, store.dump()));
    const auto result = test::RunGame(test::GameArgs::Headless("6").Add({"--autoplay"}).DumpState(dir / "state.json"), data.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("collects what the club earned away"), std::string::npos) << result.out;
    EXPECT_GT(Component(dir / "state.json", "WelcomeBack")["collected"], 0);
    EXPECT_EQ(Component(dir / "state.json", "AwayEarnings")["owed"], 0);
}

}  // namespace
}  // namespace bassline
