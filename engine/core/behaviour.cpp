/*
 * Forwards a behaviour's enabling, coroutines and delayed calls to the engine's world and routine
 * scheduler, which are reached through the engine core. What stays here is the table of named
 * operations, the active test and the clean-up on destruction.
 */
#include "engine/core/behaviour.h"

#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/world.h"

namespace bassline {

Behaviour::~Behaviour() {
    // A behaviour can be destroyed when no engine core exists; then there is nothing to stop or
    // unregister from.
    if (!EngineCore::Exists()) return;
    EngineCore& engine = EngineCore::Get();
    if (!routines_.empty()) engine.routines().StopAll(*this);
    engine.world().Unregister(this);
}

void Behaviour::SetEnabled(bool enabled) { EngineCore::Get().world().SetEnabled(this, enabled); }

bool Behaviour::isActiveAndEnabled() const {
    // False while unattached, and also when the behaviour is enabled but its object is inactive in
    // the hierarchy.
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return EngineCore::Get().routines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) { EngineCore::Get().routines().Stop(*this, handle); }

void Behaviour::StopAllCoroutines() {
    if (!routines_.empty()) EngineCore::Get().routines().StopAll(*this);
}

void Behaviour::Invoke(std::string_view name, float seconds) {
    EngineCore::Get().routines().Invoke(*this, std::string(name), seconds);
}

void Behaviour::CancelInvoke() { EngineCore::Get().routines().CancelInvoke(*this); }

bool Behaviour::IsInvoking(std::string_view name) const { return EngineCore::Get().routines().IsInvoking(*this, name); }

void Behaviour::RegisterInvokable(std::string name, std::function<void()> fn) {
    // Names stay unique: registering one again replaces its function in place.
    for (auto& entry : invokables_)
        if (entry.first == name) {
            entry.second = std::move(fn);
            return;
        }
    invokables_.emplace_back(std::move(name), std::move(fn));
}

}  // namespace bassline
