// The shipped program repeats exactly: the same seed and script give the same state, frame for
// frame, so a test can steer the player and expect one outcome.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/file_io.h"
#include "support/game_program.h"
#include "support/scratch_dir.h"

namespace bassline {
namespace {

TEST(Program, TheSameSeedAndScriptGiveTheSameDump) {
    test::ScratchDir dir;
    // Through the logo and loading scenes into the club, then a drag that walks the player.
    std::ofstream(dir / "walk.txt") << "2.0 down 540 500\n2.1 move 540 800\n2.2 move 700 900\n3.5 up\n";
    auto run = [&](const std::string& name) {
        test::ScratchDir data;
        const auto dump = dir / name;
        const auto result = test::RunGame(test::GameArgs::Headless("4").Seed(11).Script(dir / "walk.txt").DumpState(dump), data.path());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return ReadWholeFile(dump).value_or("");
    };
    const std::string first = run("first.json");
    const std::string second = run("second.json");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    const auto state = nlohmann::json::parse(first);
    bool walked = false;
    for (const auto& object : state["objects"])
        if (object["components"].contains("PlayerMovement"))
            walked = std::abs(object["position"][2].get<double>() + 11.5) > 1.0;  // it starts at z = -11.5
    EXPECT_TRUE(walked) << "the script moved the player";
}

}  // namespace
}  // namespace bassline
