#include "engine/audio/master_limiter.h"

#include <algorithm>
#include <cmath>

namespace bassline {

MasterLimiter::LookAheadGain::LookAheadGain() {
    needed_.fill(1);
    released_.fill(1);
}

float MasterLimiter::LookAheadGain::Next(float need, float recover) {
    below_ -= needed_[neededAt_] < 1;
    below_ += need < 1;
    needed_[neededAt_] = need;
    if (++neededAt_ == needed_.size()) neededAt_ = 0;
    const float least = below_ ? *std::min_element(needed_.begin(), needed_.end()) : 1.0f;
    // Down at once to what the window needs, back up at the release's pace.
    release_ = std::min(least, release_ + (1 - release_) * recover);
    // Every one of the last kLookAhead frames' gains covered the frame leaving now, so their
    // average keeps it under the ceiling too.
    held_ += static_cast<double>(release_) - released_[releasedAt_];
    released_[releasedAt_] = release_;
    if (++releasedAt_ == released_.size()) releasedAt_ = 0;
    return static_cast<float>(std::min(1.0, held_ / kLookAhead));
}

void MasterLimiter::Process(const std::array<std::vector<float>, kAudioBusCount>& buses, float* out, size_t frames,
                            int sampleRate) {
    const auto recover = static_cast<float>(1 - std::exp(-1.0 / (kReleaseSeconds * sampleRate)));
    for (size_t f = 0; f < frames; ++f) {
        // What each bus needs to stay under its ceiling, and what their sum, so turned down, needs.
        float sumLeft = 0, sumRight = 0;
        float outLeft = 0, outRight = 0;
        for (size_t b = 0; b < kAudioBusCount; ++b) {
            const float left = buses[b][2 * f], right = buses[b][2 * f + 1];
            const float peak = std::max(std::abs(left), std::abs(right));
            const float need = peak > busCeiling_[b] ? busCeiling_[b] / peak : 1.0f;
            sumLeft += std::abs(left) * need;
            sumRight += std::abs(right) * need;
            const float gain = bus_[b].Next(need, recover);
            float* waiting = delayed_[b].data() + 2 * at_;
            outLeft += waiting[0] * gain;
            outRight += waiting[1] * gain;
            waiting[0] = left;
            waiting[1] = right;
        }
        // The sum of the magnitudes bounds the mix whatever the signs, so the master's gain
        // holds it under the ceiling however the buses' gains moved in the window.
        const float peak = std::max(sumLeft, sumRight);
        const float gain = master_.Next(peak > kCeiling ? kCeiling / peak : 1.0f, recover);
        out[2 * f] = outLeft * gain;
        out[2 * f + 1] = outRight * gain;
        if (++at_ == kLookAhead) at_ = 0;
    }
}

}  // namespace bassline
