#pragma once
// The last stage of the mix: keeps peaks under a ceiling a little below full scale, so a burst
// of effects over the music is turned down for a moment rather than clipped. The gain drops at
// once on a peak and comes back smoothly; below the ceiling the mix passes unchanged.
#include <cstddef>

namespace bassline {

class MasterLimiter {
public:
    static constexpr float kCeiling = 0.89f;        // about -1 dB of full scale
    static constexpr double kReleaseSeconds = 0.08;  // the time the gain takes to recover

    void Process(float* interleaved, size_t frames, int sampleRate);
    float gain() const { return gain_; }

private:
    float gain_ = 1;
};

}  // namespace bassline
