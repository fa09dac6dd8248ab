#include "engine/runtime/game_runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/content/content_error.h"
#include "engine/core/debug.h"
#include "engine/core/screen.h"
#include "engine/core/string_format.h"
#include "engine/input/input_script_player.h"
#include "engine/platform/haptic_device.h"
#include "engine/platform/haptics.h"
#include "engine/platform/wall_clock.h"
#include "engine/runtime/session_recording.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/stop_signals.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/file_io.h"
#include "engine/render/frame/renderer.h"
#include "engine/store/preference_store.h"
#include "engine/store/state_dump.h"
#include "engine/platform/window.h"
#include "engine/platform/gl_context.h"
#include "engine/scene/scene_manager.h"

namespace bassline {
namespace {

constexpr float kDefaultHeadlessSeconds = 10.0f;

struct SceneLog {
    void OnLoaded(Scene& scene) {
        Debug::Log("Scene '" + scene.name() + "' (build index " + std::to_string(scene.buildIndex()) + ") loaded");
    }
};

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

// False, with the reason on stderr, when a screenshot was asked for and not written.
bool SaveScreenshot(Renderer* renderer, const std::string& path) {
    if (path.empty()) return true;
    std::string why;
    if (!renderer) {
        std::fprintf(stderr, "error: no picture is drawn in this run; no screenshot written to %s\n", path.c_str());
        return false;
    }
    if (!renderer->SaveScreenshot(path, &why)) {
        std::fprintf(stderr, "error: could not write the screenshot %s: %s\n", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

// Starts --record-audio's recording; false, with the reason on stderr, when it cannot start.
bool StartAudioRecording(Engine& engine, const std::string& path) {
    if (path.empty()) return true;
    std::string why = "this run has no audio mixer";
    if (auto* audio = engine.GetSystem<AudioSystem>(); audio && audio->StartRecording(path, &why)) return true;
    std::fprintf(stderr, "error: could not write the audio recording %s: %s\n", path.c_str(), why.c_str());
    return false;
}

// Puts the recording in place at the end of the run; false, with the reason on stderr, when it
// could not be written.
bool FinishAudioRecording(Engine& engine, const std::string& path) {
    auto* audio = engine.GetSystem<AudioSystem>();
    if (path.empty() || !audio || !audio->recording()) return true;
    std::string why;
    if (audio->FinishRecording(&why)) return true;
    std::fprintf(stderr, "error: could not write the audio recording %s: %s\n", path.c_str(), why.c_str());
    return false;
}

// Build index 0, or the named scene: by its build index when it is in the build list (so the
// scene flow goes on from it), else straight from its file.
void LoadFirstScene(Engine& engine, const std::string& name) {
    if (name.empty()) return engine.scenes().LoadNow(0);
    const std::vector<std::string>& build = engine.scenes().buildList();
    const auto it = std::find(build.begin(), build.end(), name);
    if (it != build.end()) return engine.scenes().LoadNow(static_cast<int>(it - build.begin()));
    engine.scenes().LoadFileNow("scenes/" + name + ".json");
}

// Fixed 1/60 s frames for as long as asked; false when the screenshot could not be written.
bool RunFixed(Engine& engine, float seconds, Renderer* renderer, const std::string& screenshot) {
    const auto frames = static_cast<int64_t>(
        std::llround(static_cast<double>(seconds) / static_cast<double>(engine.config().fixedDeltaTime)));
    for (int64_t i = 0; i < frames && !engine.quitRequested() && !StopSignals::Received(); ++i) engine.Step();
    return SaveScreenshot(renderer, screenshot);
}

// The wall clock's seconds (what the away earnings count by; it goes on while a phone sleeps).
double WallSeconds() {
    if (const WallClock* clock = WallClock::Current()) return clock->Now();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The most frames a second the window draws: 60, 30 under the battery saver.
int FrameCap(Engine& engine) {
    return engine.preferences().GetInt(Renderer::kBatterySaverPreference, 0) != 0 ? 30 : 60;
}

// Real-time frames until the window closes (or the given game time has passed); false when a
// screenshot was asked for and not written. Out of sight the game stands still: no step, no
// drawing, no sound, the loop waiting for the window's events; back in sight it counts the
// wall-clock time it was hidden.
bool RunWindow(Engine& engine, Window& window, Renderer& renderer, const CommandLine& cl, SessionRecorder* recorder) {
    bool shotWritten = cl.screenshot.empty();
    bool reachedEnd = false;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    std::vector<float> frameMs;
    int drawCalls = 0;
    double hiddenAt = 0;
    while (window.PumpEvents() && !engine.quitRequested() && !StopSignals::Received()) {
        if (window.hidden() && !engine.hidden()) {
            hiddenAt = WallSeconds();
            engine.Hide();
        } else if (!window.hidden() && engine.hidden()) {
            const double away = std::max(0.0, WallSeconds() - hiddenAt);
            if (recorder) recorder->NoteHidden(away);
            engine.Show(away);
            last = Clock::now();
        }
        if (engine.hidden()) {
            window.WaitForEvent(250);
            continue;
        }
        const auto now = Clock::now();
        // A stalled frame (a dragged window, a debugger) must not jump the game ahead.
        const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
        engine.Step(dt);
        const bool lastFrame = cl.seconds && engine.time().time >= static_cast<double>(*cl.seconds);
        if (lastFrame) {
            reachedEnd = true;
            shotWritten = SaveScreenshot(&renderer, cl.screenshot);
        }
        window.context().SwapBuffers();
        frameMs.push_back(std::chrono::duration<float, std::milli>(Clock::now() - now).count());
        // Never faster than the cap, whatever the display's refresh (or none, off a real display).
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(1.0 / FrameCap(engine))));
        drawCalls = renderer.stats().drawCalls;
        if (lastFrame) break;
    }
    // The shot is taken at the frame that reaches --seconds; a run that ends earlier has none.
    if (!reachedEnd && !cl.screenshot.empty())
        std::fprintf(stderr, "error: no screenshot written to %s: %s\n", cl.screenshot.c_str(),
                     cl.seconds ? "the run ended first" : "in a window it needs --seconds");
    if (frameMs.empty()) return shotWritten;
    std::sort(frameMs.begin(), frameMs.end());
    Debug::Log(Format("{0} frames at {1}x{2}: median frame {3:F2} ms, {4} draw calls in the last frame", frameMs.size(),
                      window.drawableWidth(), window.drawableHeight(), frameMs[frameMs.size() / 2], drawCalls));
    return shotWritten;
}

}  // namespace

int RunGame(const CommandLine& cl, const std::function<void(Engine&)>& setup) {
    // First of all: a signal from here on ends the run as a quit does. Before the window, whose
    // library leaves handlers it finds in place.
    const StopSignals signals;
    // The window and GL contexts outlive the engine: its renderer frees GL objects on the way out.
    std::unique_ptr<Window> window;
    std::unique_ptr<GlContext> offscreen;
    if (!cl.headless && cl.replay.empty()) {
        if (!HasDisplay()) {
            std::printf("No display found: running headless for %g seconds of game time.\n",
                        static_cast<double>(cl.seconds.value_or(kDefaultHeadlessSeconds)));
        } else {
            std::string why;
            window = Window::Open(cl.windowWidth, cl.windowHeight, cl.fullScreen, &why);
            if (!window) std::printf("No window could be opened (%s): running headless.\n", why.c_str());
        }
        std::fflush(stdout);
    }
    if (!window && !cl.screenshot.empty()) {
        std::string why;
        offscreen = GlContext::CreateOffscreen(&why);
        if (!offscreen) std::fprintf(stderr, "warning: no off-screen GL context here (%s)\n", why.c_str());
    }

    // A replay plays headless, from the session's seed.
    std::optional<Session> session;
    if (!cl.replay.empty()) {
        try {
            session = Session::Load(cl.replay);
        } catch (const SessionError& e) {
            std::fprintf(stderr, "error: %s\n", e.what());
            return 2;
        }
        if (session->build != SessionBuild())
            std::fprintf(stderr, "warning: %s was recorded on %s, replayed on %s: the state may differ in the last bits\n",
                         cl.replay.c_str(), session->build.c_str(), SessionBuild().c_str());
    }

    EngineConfig config;
    config.contentDir = cl.contentDir;
    config.headless = window == nullptr;
    config.seed = session ? session->seed : cl.seed;
    SceneLog log;
    try {
        Engine engine(config);
        // Nothing can be kept anywhere else: said plainly, before any store finds its file
        // cannot be opened and tries to set it aside.
        if (const std::string problem = DataFolderProblem(engine.dataDir()); !problem.empty()) {
            std::fprintf(stderr, "error: the data folder %s %s; the game keeps its progress there (set BASSLINE_DATA_DIR to a folder)\n",
                         engine.dataDir().c_str(), problem.c_str());
            return 1;
        }
        // Without a window the screen is the reference size unless asked otherwise: the layout,
        // the camera's view and a screenshot then follow the size given.
        if (!window && cl.windowSizeGiven) Screen::SetSize(cl.windowWidth, cl.windowHeight);
        setup(engine);
        Renderer* renderer = nullptr;
        if (window) {
            renderer = &AddRenderer(engine, window->context());
            std::string why;
            if (std::unique_ptr<HapticDevice> motor = OpenSdlHapticDevice(&why)) {
                Debug::Log("Vibration through " + motor->name());
                if (auto* haptics = engine.GetSystem<HapticsSystem>()) haptics->SetDevice(std::move(motor));
            } else {
                Debug::Log("Vibration is not available here (" + why + "): pulses are only counted");
            }
        }
        if (offscreen) renderer = &AddRenderer(engine, *offscreen);
        if (renderer && cl.graphics) renderer->SetQuality(*cl.graphics);
        if (!cl.script.empty()) engine.AddSystem<InputScriptPlayer>(InputScript::Load(cl.script));
        // After every other source of input, so it writes what each frame takes.
        SessionRecorder* recorder = nullptr;
        if (window && !cl.recordSession.empty()) recorder = &engine.AddSystem<SessionRecorder>(cl.recordSession, config.seed);
        engine.scenes().sceneLoaded.Add(&log, &SceneLog::OnLoaded);
        // Started before the first scene, so the recording holds every frame of the run.
        bool audioWritten = StartAudioRecording(engine, cl.recordAudio);
        LoadFirstScene(engine, cl.scene);
        bool shotWritten = true;
        if (window)
            shotWritten = RunWindow(engine, *window, *renderer, cl, recorder);
        else if (session)
            ReplaySession(engine, *session);
        else
            shotWritten = RunFixed(engine, cl.seconds.value_or(kDefaultHeadlessSeconds), renderer, cl.screenshot);
        if (session) shotWritten = SaveScreenshot(renderer, cl.screenshot);
        if (recorder && !recorder->Finish()) {
            std::fprintf(stderr, "error: could not write the session %s\n", cl.recordSession.c_str());
            shotWritten = false;
        }
        if (const int signal = StopSignals::Received())
            Debug::Log(std::string(signal == SIGINT ? "SIGINT" : "SIGTERM") + ": the run ends as a quit does");
        engine.Quit();
        engine.scenes().sceneLoaded.Remove(&log, &SceneLog::OnLoaded);
        audioWritten = FinishAudioRecording(engine, cl.recordAudio) && audioWritten;
        std::string why;
        if (!cl.dumpState.empty() && !WriteOutputFile(cl.dumpState, DumpState(engine).dump(2) + "\n", &why)) {
            std::fprintf(stderr, "error: could not write %s: %s\n", cl.dumpState.c_str(), why.c_str());
            return 1;
        }
        return shotWritten && audioWritten && !engine.runFailed() ? 0 : 1;
    } catch (const ContentError& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    } catch (const InputScriptError& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    } catch (const SessionError& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    }
}

}  // namespace bassline
