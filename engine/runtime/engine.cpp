/*
 * Builds the services a run needs, drives each frame in a fixed order and takes everything down
 * again. The constructor makes content, preferences and scenes and provides them to the core; Step
 * then advances the clock and runs the phases, scripts and routines between them. Quit is separate
 * from destruction and has to be called while the scenes are still loaded.
 */
#include "engine/runtime/engine.h"

#include <cmath>
#include <stdexcept>

#include "engine/content/component_registry.h"
#include "engine/content/content.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/content_directory.h"
#include "engine/platform/data_directory.h"
#include "engine/store/preference_store.h"
#include "engine/scene/scene_manager.h"

namespace bassline {
namespace {
// Set at the end of the constructor and cleared at the end of the destructor, so Get works while
// objects are being unloaded but throws during construction.
Engine* current = nullptr;
}

Engine::Engine(EngineConfig config) : EngineCore(config.headless), config_(std::move(config)) {
    if (config_.contentDir.empty()) config_.contentDir = DefaultContentDirectory();
    dataFolder_.path = config_.dataDir.empty() ? DefaultDataDirectory() : config_.dataDir;
    Random::InitState(config_.seed);
    Input::Reset();
    Screen::Reset();
    content_ = std::make_unique<Content>(config_.contentDir);
    preferences_ = std::make_unique<PreferenceStore>(dataFolder_.path / "preferences.json");
    scenes_ = std::make_unique<SceneManager>(*this, *content_);
    Provide(*content_);
    Provide(content_->registry());
    Provide(*preferences_);
    Provide(*scenes_);
    Provide(dataFolder_);
    current = this;
}

Engine::~Engine() {
    // Objects first (their destructors may still talk to systems), then assets, then services.
    scenes_->UnloadAll();
    content_->ShutdownAssets();
    RemoveSystems();
    // The scene manager was built on a reference to the content, so it goes before content_ does.
    scenes_.reset();
    ReleaseCore();
    content_.reset();
    current = nullptr;
}

Engine& Engine::Get() {
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}

bool Engine::Exists() { return current != nullptr; }

ComponentRegistry& Engine::registry() { return content_->registry(); }

// With a timeScale of 0.5, a dt of 0.1 gives a deltaTime of 0.05; at 0 the phases still run, with
// game time standing still.
void Engine::Step(float dt) {
    if (hidden()) return;  // out of sight, the game stands still
    TimeState& clock = time();
    clock.unscaledDeltaTime = dt;
    clock.deltaTime = dt * clock.timeScale;
    clock.time += static_cast<double>(clock.deltaTime);
    clock.unscaledTime += static_cast<double>(dt);
    ++clock.frameCount;

    RunPhase(FramePhase::Input);  // scripts and the window queue this frame's events here
    Input::BeginFrame();
    world().RunStarts();
    RunPhase(FramePhase::Physics);
    RunPhase(FramePhase::UIEvents);
    world().RunUpdates();
    routines().RunDue();
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Navigation);
    RunPhase(FramePhase::Animation);
    world().RunLateUpdates();
    RunPhase(FramePhase::Render);
    routines().RunEndOfFrame();
    world().ProcessDestroys();
    RunPhase(FramePhase::FrameEnd);
    preferences_->RetryWrite(clock.unscaledTime);
    // Scene changes wait until here, so no phase of the frame sees the scenes swapped under it.
    scenes_->ApplyPending();
}

void Engine::StepSeconds(double seconds) {
    // Rounded, not cut off: 1/60 as a float is slightly too large, so one second comes to about
    // 59.999997 frames and would lose one.
    StepFrames(static_cast<int64_t>(std::llround(seconds / static_cast<double>(config_.fixedDeltaTime))));
}

void Engine::Quit() {
    if (quitDone_) return;
    // Set before the handlers run, so a Quit called from one of them returns at once.
    quitDone_ = true;
    world().RunQuit();
    for (const auto& system : systems()) system->OnQuit();
    // The last chance in this run: say what is lost.
    if (!preferences_->Flush())
        Debug::LogWarning("The preference file " + preferences_->file().string() +
                          " could not be written; the settings changed since its last write are not kept");
}

void Engine::Hide() {
    // Systems hide first, so preferences they change while doing so are in the flush.
    EngineCore::Hide();
    preferences_->Flush();
}

}  // namespace bassline
