#pragma once
// Haptic pulses. A phone build would buzz; here each pulse is counted (tests read the counts)
// and announced, so the window can shake the screen briefly. Counts belong to the running
// engine: each new engine starts from zero.
#include "engine/core/event.h"
#include "engine/core/engine_core.h"

namespace bassline {

enum class HapticPulse { LightImpact, Warning };

class Haptics {
public:
    static void LightImpact();
    static void Warning();
    static int lightImpactCount();
    static int warningCount();
    // Raised once per pulse, after it is counted; null while no engine with haptics runs.
    static Event<HapticPulse>* pulsed();
    // The player's vibration switch: while off, pulses are dropped (not counted, not announced).
    static void SetEnabled(bool enabled);
    static bool enabled();
};

// The per-engine state behind Haptics; added by AddHaptics.
class HapticsSystem : public EngineSystem {
public:
    void Pulse(HapticPulse pulse);
    int count(HapticPulse pulse) const { return pulse == HapticPulse::LightImpact ? lightImpacts_ : warnings_; }
    Event<HapticPulse> pulsed;
    bool enabled = true;

private:
    int lightImpacts_ = 0;
    int warnings_ = 0;
};

void AddHaptics(EngineCore& engine);

}  // namespace bassline
