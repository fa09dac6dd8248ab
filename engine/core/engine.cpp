/*
 * Ties the services into one running engine and drives them frame by frame. The constructor claims
 * a process-wide pointer and builds the services; Step advances the clock, then runs systems,
 * objects and routines in a fixed order, with pending scene work last. Quit notifies the objects
 * and then the systems, and is a separate call: the destructor does not make it.
 */
#include "engine/core/engine.h"

#include <cmath>
#include <stdexcept>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_manager.h"

namespace bassline {
namespace {
Engine* current = nullptr;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    // Thrown before current is touched, so a failed second construction leaves the running engine
    // registered.
    if (current) throw std::logic_error("only one engine may run at a time");
    current = this;
    if (config_.contentDir.empty()) config_.contentDir = BASSLINE_DEFAULT_CONTENT_DIR;
    dataDir_ = config_.dataDir.empty() ? DefaultDataDirectory() : config_.dataDir;
    Random::InitState(config_.seed);
    Input::Reset();
    Screen::Reset();
    world_ = std::make_unique<World>();
    routines_ = std::make_unique<RoutineScheduler>();
    content_ = std::make_unique<Content>(config_.contentDir);
    preferences_ = std::make_unique<PreferenceStore>(dataDir_ / "preferences.json");
    // Built last because it receives the engine itself: the world, routines and content already
    // exist by then.
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // Objects first (their destructors may still talk to systems), then assets, then services.
    scenes_->UnloadAll();
    content_->ShutdownAssets();
    // The table holds raw pointers into systems_, so it is emptied first; GetSystem returns null
    // while the systems are being destroyed.
    systemsByType_.clear();
    while (!systems_.empty()) systems_.pop_back();
    scenes_.reset();
    routines_.reset();
    world_.reset();
    content_.reset();
    current = nullptr;
}

Engine& Engine::Get() {
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}

bool Engine::Exists() { return current != nullptr; }

ComponentRegistry& Engine::registry() { return content_->registry(); }

PreferenceStore& Engine::preferences() { return *preferences_; }

void Engine::RunPhase(FramePhase phase) {
    for (const auto& system : systems_) system->OnPhase(phase);
}

void Engine::Step(float dt) {
    time_.unscaledDeltaTime = dt;
    // Scaling touches deltaTime and time alone: with dt 0.02 and timeScale 0.5, time grows by 0.01
    // and unscaledTime by 0.02.
    time_.deltaTime = dt * time_.timeScale;
    time_.time += static_cast<double>(time_.deltaTime);
    time_.unscaledTime += static_cast<double>(dt);
    ++time_.frameCount;

    RunPhase(FramePhase::Input);  // scripts and the window queue this frame's events here
    Input::BeginFrame();
    world_->RunStarts();
    RunPhase(FramePhase::Physics);
    RunPhase(FramePhase::UIEvents);
    world_->RunUpdates();
    routines_->RunDue();
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Navigation);
    RunPhase(FramePhase::Animation);
    world_->RunLateUpdates();
    RunPhase(FramePhase::Render);
    routines_->RunEndOfFrame();
    world_->ProcessDestroys();
    RunPhase(FramePhase::FrameEnd);
    scenes_->ApplyPending();
}

void Engine::StepSeconds(float seconds) {
    // Rounds to the nearest whole frame: at 1/60 s per frame, 0.1 s runs 6 frames and 0.005 s runs
    // none.
    const int frames = static_cast<int>(std::lround(seconds / config_.fixedDeltaTime));
    StepFrames(frames);
}

void Engine::Quit() {
    if (quitDone_) return;
    // Set before the callbacks, so a handler that calls Quit again returns at once.
    quitDone_ = true;
    world_->RunQuit();
    for (const auto& system : systems_) system->OnQuit();
}

void Destroy(GameObject* object) { Engine::Get().world().Destroy(object); }
void Destroy(Component* component) { Engine::Get().world().Destroy(component); }

}  // namespace bassline
