#pragma once
// The last stage of the mix. Each bus may have a ceiling of its own (the game keeps its effects
// under the music's peak with one), and the sum of the buses is kept under kCeiling, a little
// below full scale: a burst of sounds is turned down for a moment rather than clipped. It looks a
// little ahead: the mix comes out kLookAhead frames late, and each gain has already eased down
// over those frames by the time a peak arrives, so turning down never clicks. It comes back up
// smoothly after; below the ceilings the mix passes unchanged, only later.
#include <array>
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/audio/audio_bus.h"

namespace bassline {

class MasterLimiter {
public:
    static constexpr float kCeiling = 0.89f;         // about -1 dB of full scale
    static constexpr double kReleaseSeconds = 0.08;  // the time a gain takes to recover
    static constexpr size_t kLookAhead = 64;         // frames, about 1.5 ms at 44.1 kHz
    static constexpr float kNoCeiling = std::numeric_limits<float>::infinity();

    // The level no sample of the bus goes past (kNoCeiling, the default: none of its own).
    void SetBusCeiling(AudioBus bus, float ceiling) { busCeiling_[static_cast<size_t>(bus)] = ceiling; }
    float busCeiling(AudioBus bus) const { return busCeiling_[static_cast<size_t>(bus)]; }

    // Sums `frames` frames of each bus (interleaved stereo) into `out`, limited, kLookAhead late.
    void Process(const std::array<std::vector<float>, kAudioBusCount>& buses, float* out, size_t frames, int sampleRate);
    // The master's gain and a bus's as the last frame left.
    float gain() const { return master_.gain(); }
    float busGain(AudioBus bus) const { return bus_[static_cast<size_t>(bus)].gain(); }

private:
    // The gain for one signal: the least any frame in the window ahead needs, released slowly,
    // averaged over the window so it eases down before a peak arrives.
    class LookAheadGain {
    public:
        LookAheadGain();
        // The gain for the frame leaving now, given what the frame coming in needs.
        float Next(float need, float recover);
        float gain() const { return static_cast<float>(held_ / kLookAhead); }

    private:
        std::array<float, kLookAhead + 1> needed_{};  // the gain each of the last frames needs
        std::array<float, kLookAhead> released_{};    // the gain after the release, frame by frame
        size_t neededAt_ = 0, releasedAt_ = 0;
        size_t below_ = 0;  // entries of needed_ under 1: when 0 the window needs no turning down
        float release_ = 1;
        double held_ = kLookAhead;  // the sum of released_: the gain given is its average
    };

    std::array<float, kAudioBusCount> busCeiling_ = [] {
        std::array<float, kAudioBusCount> none{};
        none.fill(kNoCeiling);
        return none;
    }();
    std::array<LookAheadGain, kAudioBusCount> bus_;
    LookAheadGain master_;
    // The last kLookAhead frames of each bus, waiting to go out.
    std::array<std::array<float, 2 * kLookAhead>, kAudioBusCount> delayed_{};
    size_t at_ = 0;
};

}  // namespace bassline
