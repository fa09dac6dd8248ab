/*
 * Pushes the mix to the output device once per frame, at FrameEnd, and can tap it into a recorder.
 * The mixer gets only a raw pointer to the recorder that recorder_ owns, so it is detached before
 * that recorder is replaced or freed. The free functions act on the running engine's mixer.
 */
#include "engine/audio/audio_system.h"

#include "engine/platform/silent_audio_device.h"
#include "engine/audio/wav_recorder.h"
#include "engine/core/time.h"

namespace bassline {

// A null device becomes a silent one, so device_ can be dereferenced without a check.
AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
    : device_(device ? std::move(device) : std::make_unique<SilentAudioDevice>()) {}

// Members die in reverse order, recorder_ before mixer_, so the mixer must let go first.
AudioSystem::~AudioSystem() { mixer_.SetCapture(nullptr); }

void AudioSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::FrameEnd) mixer_.Advance(Time::unscaledDeltaTime(), *device_);
}

bool AudioSystem::StartRecording(const std::filesystem::path& path, std::string* why) {
    auto recorder = std::make_unique<WavRecorder>();
    // A failed open returns before recorder_ is touched, so a recording already running carries
    // on.
    if (!recorder->Open(path, why)) return false;
    mixer_.SetCapture(nullptr);
    recorder_ = std::move(recorder);
    mixer_.SetCapture(recorder_.get());
    return true;
}

bool AudioSystem::FinishRecording(std::string* why) {
    if (!recorder_) {
        if (why) *why = "nothing was being recorded";
        return false;
    }
    mixer_.SetCapture(nullptr);
    const bool ok = recorder_->Finish(why);
    // Dropped even when Finish fails, so recording() turns false either way and a second call has
    // nothing to finish.
    recorder_.reset();
    return ok;
}

void SetBusMuted(AudioBus bus, bool muted) {
    if (auto* system = EngineCore::GetSystem<AudioSystem>()) system->mixer().SetBusMuted(bus, muted);
}

void SetBusCeiling(AudioBus bus, float ceiling) {
    if (auto* system = EngineCore::GetSystem<AudioSystem>()) system->mixer().SetBusCeiling(bus, ceiling);
}

bool IsBusMuted(AudioBus bus) {
    auto* system = EngineCore::GetSystem<AudioSystem>();
    return system && system->mixer().IsBusMuted(bus);
}

}  // namespace bassline
