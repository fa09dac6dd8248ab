// The shipped program in a real window: the music plays once the player has handed records to
// the booth, and the dance floor flashes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/run_process.h"
#include "support/scratch_dir.h"

namespace bassline {
namespace {

const nlohmann::json* Component(const nlohmann::json& dump, const std::string& path, const std::string& type) {
    for (const auto& object : dump["objects"])
        if (object["path"] == path) return &object["components"][type];
    return nullptr;
}

TEST(DJBoothWindow, TheMusicPlaysInTheWindowOnceRecordsAreHandedOver) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display; make test runs this under a virtual one";
    test::ScratchDir data;
    const auto dumpFile = data / "dump.json";
    const auto shot = data / "music.png";
    const auto result = test::RunProcess(
        {std::string(BASSLINE_BINARY_DIR) + "/app/bassline", "--seconds", "14", "--seed", "3", "--script",
         std::string(BASSLINE_TEST_FIXTURES) + "/music/three_records.script", "--dump-state", dumpFile.string(),
         "--screenshot", shot.string()},
        {{"BASSLINE_DATA_DIR", data.path().string()}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.find("running headless"), std::string::npos) << result.out;
    EXPECT_TRUE(std::filesystem::exists(shot));

    std::ifstream in(dumpFile);
    const nlohmann::json dump = nlohmann::json::parse(in);
    const auto* booth = Component(dump, "Club/Stage/DJSet", "DJSet");
    ASSERT_TRUE(booth);
    EXPECT_EQ((*booth)["musicPlaying"], true) << "the club loop plays in the mixer";
    const auto* flow = Component(dump, "CustomerFlow", "CustomerManager");
    ASSERT_TRUE(flow);
    EXPECT_EQ((*flow)["IsMusicOn"], true);
    const auto* music = Component(dump, "Music", "AudioSource");
    ASSERT_TRUE(music);
    EXPECT_EQ((*music)["mute"], false);
}

}  // namespace
}  // namespace bassline
