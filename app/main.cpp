// bassline: the game. See README.md for the command line.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/command_line.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_modules.h"
#include "engine/runtime/game_runner.h"
#include "game/autoplay/autoplay.h"
#include "game/debug/debug_overlay.h"
#include "game/flow/scene_system.h"
#include "game/register_game.h"
#include "game/report/balance_recorder.h"

// Turns the arguments into one run of the game. Arguments that fail to parse and a request for
// help both end here, before any engine exists; otherwise RunGame's result becomes the exit code.
int main(int argc, char** argv) {
    // Declared outside the try block because the setup callback below still reads it.
    bassline::CommandLine cl;
    try {
        cl = bassline::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "bassline: %s\n%s", e.what(), bassline::CommandLineUsage());
        return 64;
    }
    if (cl.help) {
        std::printf("%s", bassline::CommandLineUsage());
        return 0;
    }
    // The callback holds cl by reference, so it must not be called after main returns.
    return bassline::RunGame(cl, [&cl](bassline::Engine& engine) {
        bassline::AddEngineModules(engine);
        bassline::RegisterGame(engine);
        bassline::SceneSystem::RequireBuildList();
        if (cl.debugOverlay) bassline::AddDebugOverlay(engine);
        if (!cl.report.empty()) bassline::AddBalanceReport(engine, cl.report);
        if (cl.autoplay) bassline::AddAutoplay(engine);
    });
}
