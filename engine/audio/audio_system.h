#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_bus.h"
#include "engine/platform/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/engine_core.h"

namespace bassline {

class WavRecorder;

// Owns the mixer and the output device. The mix advances at the end of each frame by the
// frame's unscaled time: music keeps going while the game is paused with a time scale of 0.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;

    void OnPhase(FramePhase phase) override;
    // Out of sight the output falls silent at once; back in sight it plays on.
    void OnHidden() override { device_->SetPaused(true); }
    void OnShown(double) override { device_->SetPaused(false); }

    AudioMixer& mixer() { return mixer_; }
    AudioDevice& device() { return *device_; }

    // Records the mix from the next frame on into a WAV file (see WavRecorder); false, with the
    // reason, when the file cannot be started.
    bool StartRecording(const std::filesystem::path& path, std::string* why);
    // Ends the recording and puts the file in place; false, with the reason, when it could not
    // be written. Nothing to finish is a failure too.
    bool FinishRecording(std::string* why);
    bool recording() const { return recorder_ != nullptr; }

private:
    AudioMixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<WavRecorder> recorder_;
};

// The running engine's buses: the game's music and sound switches. Without an engine, muting
// does nothing and every bus reads as not muted.
void SetBusMuted(AudioBus bus, bool muted);
bool IsBusMuted(AudioBus bus);
// The running engine's ceiling for a bus (AudioMixer::SetBusCeiling); nothing without an engine.
void SetBusCeiling(AudioBus bus, float ceiling);

}  // namespace bassline
