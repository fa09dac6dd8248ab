/*
 * Opens the first SDL haptic device that can rumble and plays pulses on it. The haptic subsystem
 * is started once per successful open and stopped once, by the device's destructor or, when no
 * device fits, by the open function itself.
 */
#include "engine/platform/haptic_device.h"

#include <SDL2/SDL.h>

namespace bassline {
namespace {

class SdlHapticDevice : public HapticDevice {
public:
    SdlHapticDevice(SDL_Haptic* haptic, std::string name) : haptic_(haptic), name_(std::move(name)) {}
    ~SdlHapticDevice() override {
        SDL_HapticClose(haptic_);
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    // A copy would close the same handle and stop the subsystem a second time.
    SdlHapticDevice(const SdlHapticDevice&) = delete;
    SdlHapticDevice& operator=(const SdlHapticDevice&) = delete;

    void Play(HapticPulse pulse) override {
        const HapticRumble rumble = RumbleOf(pulse);
        SDL_HapticRumblePlay(haptic_, rumble.strength, rumble.milliseconds);
    }
    const std::string& name() const override { return name_; }

private:
    SDL_Haptic* haptic_;
    std::string name_;
};

}  // namespace

std::unique_ptr<HapticDevice> OpenSdlHapticDevice(std::string* whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        if (whyNot) *whyNot = SDL_GetError();
        return nullptr;
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        // SDL needs the rumble initialised before SDL_HapticRumblePlay can be used.
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            const char* name = SDL_HapticName(i);
            return std::make_unique<SdlHapticDevice>(haptic, name ? name : "vibration motor");
        }
        SDL_HapticClose(haptic);
    }
    // Worked out before the subsystem stops, while SDL can still count the devices.
    if (whyNot) *whyNot = SDL_NumHaptics() > 0 ? "no device here can rumble" : "no vibration motor found";
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

}  // namespace bassline
