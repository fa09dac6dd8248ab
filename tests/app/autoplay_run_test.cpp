// The game playing itself through the shipped program: a fresh club, from the logo through the
// tutorial, played by `--autoplay` for two game-minutes earns money and buys a pad with it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/file_io.h"
#include "support/game_program.h"
#include "support/report_page.h"
#include "support/scratch_dir.h"

namespace bassline {
namespace {

using test::ById;
using test::Row;

TEST(Autoplay, AFreshClubPlayedForTwoMinutesEarnsMoneyAndBuysAPad) {
    test::ScratchDir data;
    const auto result = test::RunGame(test::GameArgs::Headless("120")
                                          .Seed(1)
                                          .Add({"--autoplay", "--report", (data / "report.html").string()})
                                          .DumpState(data / "state.json"),
                                      data.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("error"), std::string::npos) << result.err;

    // What the autoplay says it bought, each pad as the dump holds it at the end.
    std::set<std::string> bought;
    const std::regex boughtLine("Autoplay at [0-9.]+ s: (\\S+) is bought");
    for (std::sregex_iterator it(result.out.begin(), result.out.end(), boughtLine), end; it != end; ++it)
        bought.insert((*it)[1]);
    ASSERT_FALSE(bought.empty()) << result.out;
    const auto dump = nlohmann::json::parse(ReadWholeFile(data / "state.json").value_or("{}"));
    std::set<std::string> unlockedInDump;
    for (const auto& object : dump["objects"]) {
        const std::string path = object["path"];
        if (object["components"].contains("Unlockable") &&
            object["components"]["Unlockable"]["attachedUnlockType"] == "Unlocked")
            unlockedInDump.insert(path.substr(path.rfind('/') + 1));
    }
    for (const std::string& pad : bought) EXPECT_TRUE(unlockedInDump.contains(pad)) << pad;

    // The balance report agrees: money came in, and the first pad was paid for within the run.
    const std::string page = ReadWholeFile(data / "report.html").value_or("");
    ASSERT_FALSE(page.empty());
    EXPECT_GT(std::stoi(ById(page, "total-income")), 0);
    EXPECT_GE(std::stoi(ById(page, "total-purchases")), static_cast<int>(bought.size()));
    const std::vector<std::string> firstUnlock = Row(page, "key-first-unlock");
    ASSERT_EQ(firstUnlock.size(), 3u) << "moment, seconds, pad";
    EXPECT_LT(std::stod(firstUnlock[1]), 120.0);
    EXPECT_TRUE(bought.contains("Unlock" + firstUnlock[2])) << firstUnlock[2];
}

}  // namespace
}  // namespace bassline
