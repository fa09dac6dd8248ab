// A session recorded in the window replays headless to the same state, byte for byte; a time out
// of sight in it replays as the welcome back; a session that cannot be read is refused naming
// the line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/game_program.h"
#include "support/scratch_dir.h"

namespace bassline {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// A walk to the first table's pad and back, and a tap on the settings button and its panel.
constexpr const char* kScript =
    "1.0 down 540 600\n"
    "1.2 move 540 900\n"
    "2.5 move 300 800\n"
    "4.0 up\n"
    "4.5 down 95 1825\n"
    "4.6 up\n"
    "5.5 down 95 1825\n"
    "5.6 up\n";

TEST(SessionReplay, AScriptedWindowSessionReplaysHeadlessToTheSameDump) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display; make test runs this under a virtual one";
    test::ScratchDir dir, windowData, replayData;
    Write(dir / "touches.txt", kScript);
    // Kept on low, as a phone would keep it: the window of the arm64 build under the emulator
    // draws low (docs/phone.md), and the replay reads the same preference.
    for (const auto* data : {&windowData, &replayData}) Write(*data / "preferences.json", "{\"Graphics\": 0}\n");
    const auto played = test::RunGame(test::GameArgs::Window("7").Seed(11).Script(dir / "touches.txt")
                                          .Add({"--record-session", (dir / "session.txt").string()})
                                          .DumpState(dir / "window.json"),
                                      windowData.path());
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const std::string session = Read(dir / "session.txt");
    EXPECT_EQ(session.rfind("# bassline session\nseed 11\nbuild ", 0), 0u) << session.substr(0, 80);
    EXPECT_NE(session.find(" down "), std::string::npos);
    EXPECT_NE(session.find(" step "), std::string::npos);

    const auto replayed = test::RunGame({{"--replay", (dir / "session.txt").string(), "--dump-state",
                                          (dir / "replay.json").string()}},
                                        replayData.path());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    const std::string window = Read(dir / "window.json"), replay = Read(dir / "replay.json");
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(window == replay) << "the replay's dump differs from the window's";
    EXPECT_EQ(nlohmann::json::parse(window)["frame"], nlohmann::json::parse(replay)["frame"]);
}

TEST(SessionReplay, AnHourOutOfSightReplaysAsTimeAwayOnce) {
    test::ScratchDir dir, data;
    // Eight seconds of frames, out of sight for an hour, two more seconds.
    std::string session = "seed 3\nbuild whatever\n0 screen 540 960\n";
    for (int i = 0; i < 480; ++i) session += "0 step 0.016666668\n";
    session += "8 hidden 3600\n";
    for (int i = 0; i < 120; ++i) session += "8 step 0.016666668\n";
    Write(dir / "session.txt", session);
    const auto result = test::RunGame({{"--replay", (dir / "session.txt").string(), "--dump-state", (dir / "dump.json").string()}},
                                      data.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("was recorded on whatever"), std::string::npos) << result.err;
    const nlohmann::json dump = nlohmann::json::parse(Read(dir / "dump.json"));
    bool found = false;
    for (const nlohmann::json& object : dump["objects"]) {
        if (!object["components"].contains("AwayEarnings")) continue;
        found = true;
        const nlohmann::json& away = object["components"]["AwayEarnings"];
        EXPECT_EQ(away["awaySeconds"], 3600.0);
        EXPECT_GT(away["owed"].get<int>(), 0) << away.dump();
    }
    EXPECT_TRUE(found);
}

TEST(SessionReplay, AnUnreadableSessionIsRefusedNamingTheLine) {
    test::ScratchDir dir, data;
    const struct {
        const char* text;
        const char* named;
    } cases[] = {
        {"0 step 0.01\n", "no seed line"},
        {"seed 1\n0 step nope\n", "session.txt:2: bad time step 'nope'"},
        {"seed 1\n0 step 5\n", "session.txt:2: a time step is 0 to 1 s"},
        {"seed 1\n0 down 1 2\n", "session.txt:2: missing finger"},
        {"seed 1\n0 jump 1\n", "session.txt:2: unknown entry 'jump'"},
        {"seed -4\n", "session.txt:1: the seed is a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Write(dir / "session.txt", c.text);
        const auto result = test::RunGame({{"--replay", (dir / "session.txt").string()}}, data.path());
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace bassline
