/*
 * Keeps one running engine reachable through a static pointer, set before the world and routines
 * are built and cleared only after they are gone. Teardown drops systems first, then routines,
 * then the world. Phases and hide or show notices reach systems in the order they were added.
 */
#include "engine/core/engine_core.h"

#include <stdexcept>

#include "engine/core/routine_scheduler.h"
#include "engine/core/world.h"

namespace bassline {

EngineCore::EngineCore(bool headless) : headless_(headless) {
    // Throwing before `current_` is assigned leaves the running engine registered.
    if (current_) throw std::logic_error("only one engine may run at a time");
    current_ = this;
    world_ = std::make_unique<World>();
    routines_ = std::make_unique<RoutineScheduler>();
}

EngineCore::~EngineCore() {
    RemoveSystems();
    ReleaseCore();
    current_ = nullptr;
}

EngineCore& EngineCore::Get() {
    if (!current_) throw std::logic_error("no engine is running");
    return *current_;
}

bool EngineCore::Exists() { return current_ != nullptr; }

void EngineCore::RunPhase(FramePhase phase) {
    for (const auto& system : systems_) system->OnPhase(phase);
}

void EngineCore::Hide() {
    if (hidden_) return;
    // Set before the loop, so a nested Hide returns at once.
    hidden_ = true;
    for (const auto& system : systems_) system->OnHidden();
}

void EngineCore::Show(double hiddenSeconds) {
    if (!hidden_) return;
    hidden_ = false;
    for (const auto& system : systems_) system->OnShown(hiddenSeconds);
    shown.Raise(hiddenSeconds);
}

void EngineCore::RemoveSystems() {
    // Emptied first, so GetSystem yields null during system destructors, not a dangling pointer.
    byType_.clear();
    while (!systems_.empty()) systems_.pop_back();
}

void EngineCore::ReleaseCore() {
    routines_.reset();
    world_.reset();
}

void Destroy(GameObject* object) { EngineCore::Get().world().Destroy(object); }
void Destroy(Component* component) { EngineCore::Get().world().Destroy(component); }

}  // namespace bassline
