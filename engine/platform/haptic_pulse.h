#pragma once

namespace bassline {

// The two pulses the game sends: a light tap (an item stacked) and a warning (the music ran out).
enum class HapticPulse { LightImpact, Warning };

// How long and how strong each pulse is on a vibration motor.
struct HapticRumble {
    float strength;  // 0 to 1
    unsigned milliseconds;
};
constexpr HapticRumble RumbleOf(HapticPulse pulse) {
    return pulse == HapticPulse::LightImpact ? HapticRumble{0.35f, 25} : HapticRumble{0.8f, 300};
}

}  // namespace bassline
