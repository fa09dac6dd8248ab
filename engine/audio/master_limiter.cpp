/*
 * Scales each stereo frame by one gain, shared by both channels and kept between calls, so
 * consecutive blocks join without a step.
 */
#include "engine/audio/master_limiter.h"

#include <algorithm>
#include <cmath>

namespace bassline {

void MasterLimiter::Process(float* interleaved, size_t frames, int sampleRate) {
    const auto release = static_cast<float>(1 - std::exp(-1.0 / (kReleaseSeconds * sampleRate)));
    for (size_t f = 0; f < frames; ++f) {
        float* frame = interleaved + f * 2;
        const float peak = std::max(std::abs(frame[0]), std::abs(frame[1]));
        // A peak of 1.78 needs a gain of 0.5, which brings it to 0.89.
        const float needed = peak > kCeiling ? kCeiling / peak : 1.0f;
        gain_ = needed < gain_ ? needed : gain_ + (needed - gain_) * release;
        frame[0] *= gain_;
        frame[1] *= gain_;
    }
}

}  // namespace bassline
