/*
 * Runs the game through RunProcess. The data directory goes into the environment last, so it
 * replaces any BASSLINE_DATA_DIR that the caller's map already holds.
 */
#include "support/game_program.h"

namespace bassline::test {

std::string GameBinary() { return std::string(BASSLINE_BINARY_DIR) + "/app/bassline"; }

ProcessResult RunGame(const GameArgs& args, const std::filesystem::path& dataDir,
                      std::map<std::string, std::optional<std::string>> environment) {
    std::vector<std::string> argv{GameBinary()};
    argv.insert(argv.end(), args.list.begin(), args.list.end());
    environment["BASSLINE_DATA_DIR"] = dataDir.string();
    return RunProcess(argv, environment);
}

}  // namespace bassline::test
