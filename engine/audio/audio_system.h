#pragma once
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/engine_core.h"

namespace bassline {

// Owns the mixer and the output device. The mix advances at the end of each frame by the
// frame's unscaled time: music keeps going while the game is paused with a time scale of 0.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;

    void OnPhase(FramePhase phase) override;

    AudioMixer& mixer() { return mixer_; }
    AudioDevice& device() { return *device_; }

private:
    AudioMixer mixer_;
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace bassline
