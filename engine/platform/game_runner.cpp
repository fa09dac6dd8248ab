/*
 * Takes a parsed command line through a whole run to an exit status. The caller's setup fills the
 * engine first, then the input script is added, scene 0 is loaded, a fixed number of frames is
 * stepped and the state is dumped if asked for. The status is 0 after a full run, 1 when the dump
 * could not be written and 2 for a content or input script error.
 */
#include "engine/platform/game_runner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/content/content_error.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/input/input_script_player.h"
#include "engine/platform/file_io.h"
#include "engine/platform/state_dump.h"
#include "engine/scene/scene_manager.h"

namespace bassline {
namespace {

constexpr float kDefaultHeadlessSeconds = 10.0f;

struct SceneLog {
    void OnLoaded(Scene& scene) {
        Debug::Log("Scene '" + scene.name() + "' (build index " + std::to_string(scene.buildIndex()) + ") loaded");
    }
};

int RunHeadless(Engine& engine, const CommandLine& cl) {
    const float seconds = cl.seconds.value_or(kDefaultHeadlessSeconds);
    // Rounded, since a float quotient can land just under a whole number: 10 seconds at a step of
    // 0.02 give 500 frames, not 499. A quit request ends the loop sooner.
    const int frames = static_cast<int>(std::lround(seconds / engine.config().fixedDeltaTime));
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Step();
    return 0;
}

}  // namespace

int RunGame(const CommandLine& cl, const std::function<void(Engine&)>& setup) {
    bool headless = cl.headless;
    if (!headless) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (!(display && *display) && !(wayland && *wayland)) {
            std::printf("No display found: running headless for %g seconds of game time.\n",
                        static_cast<double>(cl.seconds.value_or(kDefaultHeadlessSeconds)));
        } else {
            std::printf("This build has no window yet: running headless.\n");
        }
        // Flushed so that the notice comes before whatever the run writes to stderr, even when
        // stdout is a pipe.
        std::fflush(stdout);
        headless = true;
    }

    EngineConfig config;
    config.contentDir = cl.contentDir;
    config.headless = headless;
    config.seed = cl.seed;
    // Declared before the engine, so it outlives the event that is given its address, also when an
    // exception unwinds the try block.
    SceneLog log;
    try {
        Engine engine(config);
        setup(engine);
        if (!cl.script.empty()) engine.AddSystem<InputScriptPlayer>(InputScript::Load(cl.script));
        // Subscribed before LoadNow, or the first scene would go unlogged.
        engine.scenes().sceneLoaded.Add(&log, &SceneLog::OnLoaded);
        engine.scenes().LoadNow(0);
        const int status = RunHeadless(engine, cl);
        engine.Quit();
        if (!cl.dumpState.empty()) {
            // Taken after Quit, so the dump shows the state as quitting left it.
            if (!WriteFileAtomic(cl.dumpState, DumpState(engine).dump(2) + "\n")) {
                std::fprintf(stderr, "error: could not write %s\n", cl.dumpState.c_str());
                return 1;
            }
        }
        if (!cl.screenshot.empty()) std::fprintf(stderr, "warning: no renderer in this build; no screenshot written\n");
        engine.scenes().sceneLoaded.Remove(&log, &SceneLog::OnLoaded);
        return status;
    } catch (const ContentError& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    } catch (const InputScriptError& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    }
}

}  // namespace bassline
