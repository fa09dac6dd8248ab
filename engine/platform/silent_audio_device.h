#pragma once
#include "engine/platform/audio_device.h"

namespace bassline {

// Headless runs and machines without sound: nothing is heard, timing is kept by the mixer.
class SilentAudioDevice : public AudioDevice {
public:
    bool consumesSamples() const override { return false; }
    void Submit(const float*, size_t) override {}
    const char* name() const override { return "silent"; }
};

}  // namespace bassline
