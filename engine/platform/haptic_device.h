#pragma once
// The machine's vibration motor, through SDL's haptics (a Linux phone exposes its motor as a
// force-feedback input device). Each pulse is a rumble: a short light tap for an item stacked,
// a longer, stronger one for the music running out.
#include <memory>
#include <string>

#include "engine/platform/haptic_pulse.h"

struct _SDL_Haptic;

namespace bassline {

class HapticDevice {
public:
    virtual ~HapticDevice() = default;
    virtual void Play(HapticPulse pulse) = 0;
    virtual const std::string& name() const = 0;
};

// The first device that can rumble; null, with the reason in `whyNot`, when there is none.
std::unique_ptr<HapticDevice> OpenSdlHapticDevice(std::string* whyNot);

}  // namespace bassline
