/*
 * Lets game code send pulses through static calls that look up the engine's HapticsSystem each
 * time. Without one, pulses are dropped, counts read 0 and enabled() is false.
 */
#include "engine/platform/haptics.h"

namespace bassline {
namespace {

HapticsSystem* System() { return EngineCore::GetSystem<HapticsSystem>(); }

void Send(HapticPulse pulse) {
    if (HapticsSystem* system = System()) system->Pulse(pulse);
}

}  // namespace

// A pulse sent while disabled is neither counted, played nor announced. Without a device it is
// still counted and raised, so three taps on such a machine give a count of 3 with played_ at 0.
void HapticsSystem::Pulse(HapticPulse pulse) {
    if (!enabled) return;
    ++(pulse == HapticPulse::LightImpact ? lightImpacts_ : warnings_);
    if (device_) {
        device_->Play(pulse);
        ++played_;
    }
    pulsed.Raise(pulse);
}

void Haptics::LightImpact() { Send(HapticPulse::LightImpact); }
void Haptics::Warning() { Send(HapticPulse::Warning); }

int Haptics::lightImpactCount() {
    const HapticsSystem* system = System();
    return system ? system->count(HapticPulse::LightImpact) : 0;
}

int Haptics::warningCount() {
    const HapticsSystem* system = System();
    return system ? system->count(HapticPulse::Warning) : 0;
}

// Null when there is no system, so check before subscribing.
Event<HapticPulse>* Haptics::pulsed() {
    HapticsSystem* system = System();
    return system ? &system->pulsed : nullptr;
}

void Haptics::SetEnabled(bool enabled) {
    if (HapticsSystem* system = System()) system->enabled = enabled;
}

bool Haptics::enabled() {
    const HapticsSystem* system = System();
    return system && system->enabled;
}

void AddHaptics(EngineCore& engine) { engine.AddSystem<HapticsSystem>(); }

}  // namespace bassline
