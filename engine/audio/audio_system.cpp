#include "engine/audio/audio_system.h"

#include "engine/audio/silent_audio_device.h"
#include "engine/core/time.h"

namespace bassline {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
    : device_(device ? std::move(device) : std::make_unique<SilentAudioDevice>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::FrameEnd) mixer_.Advance(Time::unscaledDeltaTime(), *device_);
}

}  // namespace bassline
