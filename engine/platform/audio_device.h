#pragma once
// Where the mixer's output goes. The format is fixed: 44.1 kHz, two channels, float samples
// interleaved left/right.
#include <cstddef>

namespace bassline {

class AudioDevice {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    virtual ~AudioDevice() = default;
    // False for a device that would throw the samples away: the mixer then only advances.
    virtual bool consumesSamples() const = 0;
    // `frames` frames of interleaved samples, called once per engine frame on the main thread.
    virtual void Submit(const float* interleaved, size_t frames) = 0;
    virtual const char* name() const = 0;
    // While paused nothing is heard (the game is out of sight); what was submitted waits.
    virtual void SetPaused(bool paused) { paused_ = paused; }
    virtual bool paused() const { return paused_; }

private:
    bool paused_ = false;
};

}  // namespace bassline
