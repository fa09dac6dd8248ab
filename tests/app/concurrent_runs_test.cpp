// Copies of one busy game run at the same time, each with its own address layout, end in the same
// state byte for byte: nothing the game does may hang on where memory lies or on what a library
// left in memory it did not set.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/file_io.h"
#include "support/run_process.h"
#include "support/scratch_dir.h"

namespace bassline {
namespace {

const nlohmann::json* Components(const nlohmann::json& state, const std::string& path) {
    for (const auto& object : state["objects"])
        if (object["path"] == path) return &object["components"];
    return nullptr;
}

// A first run from the logo with the tutorial, in a club grown to its waiter and with the
// bodyguard post and the last table for sale: the greedy player's touches take it through the
// tutorial, buy the post and the table, serve drinks and chase troublemakers for four minutes.
TEST(Program, CopiesOfABusyRunAtOnceEndInTheSameState) {
    constexpr int kCopies = 4;
    const std::filesystem::path fixture = std::filesystem::path(BASSLINE_TEST_FIXTURES) / "busy_night";
    std::vector<test::ScratchDir> data(kCopies);
    std::vector<test::ProcessRun> runs;
    for (const test::ScratchDir& dir : data) {
        std::filesystem::copy_file(fixture / "kept_fields.json", dir / "kept_fields.json");
        runs.push_back({{std::string(BASSLINE_BINARY_DIR) + "/app/bassline", "--headless", "--seconds", "240", "--seed", "1",
                         "--script", (fixture / "greedy_player.script").string(), "--dump-state", (dir / "state.json").string()},
                        {{"BASSLINE_DATA_DIR", dir.path().string()}}});
    }
    const std::vector<test::ProcessResult> results = test::RunProcessesAtOnce(runs);

    std::vector<std::string> dumps;
    for (int i = 0; i < kCopies; ++i) {
        ASSERT_EQ(results[i].exitCode, 0) << results[i].err;
        dumps.push_back(ReadWholeFile(data[i] / "state.json").value_or(""));
        ASSERT_FALSE(dumps.back().empty());
    }
    for (int i = 1; i < kCopies; ++i) {
        EXPECT_EQ(dumps[i].size(), dumps[0].size()) << "copy " << i;
        EXPECT_TRUE(dumps[i] == dumps[0]) << "copy " << i << " ends in another state";
        EXPECT_EQ(results[i].out, results[0].out) << "copy " << i << " tells another story";
    }

    // The run is as busy as it is meant to be.
    const auto state = nlohmann::json::parse(dumps[0]);
    const nlohmann::json* tutorial = Components(state, "Tutorial");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE((*tutorial)["Tutorial"]["isTutorialOver"].get<bool>());
    for (const char* pad : {"Club/Staff/UnlockBodyguardPost", "Club/Tables/UnlockTable3"}) {
        const nlohmann::json* unlockable = Components(state, pad);
        ASSERT_NE(unlockable, nullptr) << pad;
        EXPECT_EQ((*unlockable)["Unlockable"]["attachedUnlockType"], "Unlocked") << pad;
    }
    const std::string& story = results[0].out;
    for (const char* line : {"is pleased and throws", "is caught by the player", "is thrown out"})
        EXPECT_NE(story.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace bassline
