// The shipped program in a real window, on a small booth: the player stands where it buys two
// records and the booth takes them. The club loop plays in the mixer while they last and stops
// when they run out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/game_program.h"
#include "support/scratch_dir.h"

namespace bassline {
namespace {

const nlohmann::json* Component(const nlohmann::json& dump, const std::string& path, const std::string& type) {
    for (const auto& object : dump["objects"])
        if (object["path"] == path) return &object["components"][type];
    return nullptr;
}

nlohmann::json RunWindow(const std::string& seconds) {
    test::ScratchDir data;
    const auto dumpFile = data / "dump.json";
    const auto result = test::RunGame(test::GameArgs::Window(seconds).Content(std::string(BASSLINE_TEST_FIXTURES) + "/music").Scene("booth").DumpState(dumpFile), data.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.find("running headless"), std::string::npos) << result.out;
    std::ifstream in(dumpFile);
    return nlohmann::json::parse(in);
}

TEST(DJBoothWindow, TheMusicPlaysWhileRecordsLastAndStopsAtTheRunOut) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display; make test runs this under a virtual one";
    // Two records of 1 s: playing from about 0.5 s to about 3 s.
    for (const auto& [seconds, playing] : {std::pair{"1.5", true}, std::pair{"6", false}}) {
        SCOPED_TRACE(seconds);
        const nlohmann::json dump = RunWindow(seconds);
        const auto* booth = Component(dump, "Booth", "DJSet");
        const auto* flow = Component(dump, "CustomerFlow", "CustomerManager");
        ASSERT_TRUE(booth && flow);
        EXPECT_EQ((*booth)["musicPlaying"], playing) << "the club loop in the mixer";
        EXPECT_EQ((*flow)["IsMusicOn"], playing);
        if (!playing) {
            EXPECT_EQ((*booth)["isMusicStopped"], true);
            EXPECT_TRUE((*booth)["takenRecord"].empty());
        }
    }
}

}  // namespace
}  // namespace bassline
