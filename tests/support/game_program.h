#pragma once
// The game program as the tests run it: its path in this build, the arguments of a run built
// one by one, run with a data directory of the test's own.
//
//   const auto result = test::RunGame(test::GameArgs::Headless("26").Seed(7).DumpState(dump), data.path());
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/run_process.h"

namespace bassline::test {

// build/<preset>/app/bassline
std::string GameBinary();

struct GameArgs {
    std::vector<std::string> list;  // after the program's path

    static GameArgs Headless(const std::string& seconds) { return {{"--headless", "--seconds", seconds}}; }
    static GameArgs Window(const std::string& seconds) { return {{"--seconds", seconds}}; }

    GameArgs& Seed(int seed) { return Add({"--seed", std::to_string(seed)}); }
    GameArgs& Script(const std::filesystem::path& file) { return Add({"--script", file.string()}); }
    GameArgs& DumpState(const std::filesystem::path& file) { return Add({"--dump-state", file.string()}); }
    GameArgs& Screenshot(const std::filesystem::path& file) { return Add({"--screenshot", file.string()}); }
    GameArgs& Content(const std::filesystem::path& dir) { return Add({"--content", dir.string()}); }
    GameArgs& Scene(const std::string& name) { return Add({"--scene", name}); }
    GameArgs& Add(const std::vector<std::string>& more) {
        list.insert(list.end(), more.begin(), more.end());
        return *this;
    }
};

// Runs the game program with `args`, BASSLINE_DATA_DIR set to `dataDir` and the environment
// changed further by `environment` (as RunProcess does).
ProcessResult RunGame(const GameArgs& args, const std::filesystem::path& dataDir,
                      std::map<std::string, std::optional<std::string>> environment = {});

}  // namespace bassline::test
