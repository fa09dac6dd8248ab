#pragma once
// Haptic pulses. Each pulse is counted (tests read the counts) and announced, so the window can
// shake the screen briefly, and played on the vibration motor when the window found one
// (HapticDevice). Counts belong to the running engine: each new engine starts from zero.
#include <memory>

#include "engine/core/event.h"
#include "engine/core/engine_core.h"
#include "engine/platform/haptic_device.h"
#include "engine/platform/haptic_pulse.h"

namespace bassline {

class Haptics {
public:
    static void LightImpact();
    static void Warning();
    static int lightImpactCount();
    static int warningCount();
    // Raised once per pulse, after it is counted; null while no engine with haptics runs.
    static Event<HapticPulse>* pulsed();
    // The player's vibration switch: while off, pulses are dropped (not counted, not announced,
    // not played).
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
    // The motor the pulses play on; none headless or where the machine has none.
    void SetDevice(std::unique_ptr<HapticDevice> device) { device_ = std::move(device); }
    const HapticDevice* device() const { return device_.get(); }
    int played() const { return played_; }  // pulses the motor was given

private:
    std::unique_ptr<HapticDevice> device_;
    int played_ = 0;
    int lightImpacts_ = 0;
    int warnings_ = 0;
};

void AddHaptics(EngineCore& engine);

}  // namespace bassline
