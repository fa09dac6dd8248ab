// The last stage of the mix: every bus under its ceiling, the sum under the master's, the gain
// eased down ahead of a peak, and the mix unchanged (only later) below them.
#include "engine/audio/master_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bassline {
namespace {

constexpr size_t kLate = MasterLimiter::kLookAhead;
constexpr int kRate = 44100;

// `frames` frames of each bus, made by `music(f)` and `effects(f)` (the same on both sides).
template <class M, class E>
std::vector<float> Limit(MasterLimiter& limiter, size_t frames, M music, E effects) {
    std::array<std::vector<float>, kAudioBusCount> buses;
    for (auto& bus : buses) bus.assign(2 * frames, 0.0f);
    for (size_t f = 0; f < frames; ++f) {
        buses[static_cast<size_t>(AudioBus::Music)][2 * f] = buses[static_cast<size_t>(AudioBus::Music)][2 * f + 1] = music(f);
        buses[static_cast<size_t>(AudioBus::Effects)][2 * f] = buses[static_cast<size_t>(AudioBus::Effects)][2 * f + 1] = effects(f);
    }
    std::vector<float> out(2 * frames);
    limiter.Process(buses, out.data(), frames, kRate);
    return out;
}

float Sine(size_t f, float level, double hz = 220) {
    return level * static_cast<float>(std::sin(6.283185307 * hz * static_cast<double>(f) / kRate));
}

TEST(MasterLimiter, BelowTheCeilingsTheMixPassesUnchangedOnlyLater) {
    MasterLimiter limiter;
    const std::vector<float> out = Limit(limiter, 4000, [](size_t f) { return Sine(f, 0.4f); }, [](size_t f) { return Sine(f, 0.3f, 330); });
    for (size_t f = 0; f < kLate; ++f) EXPECT_EQ(out[2 * f], 0.0f);
    for (size_t f = kLate; f < 4000; ++f) ASSERT_FLOAT_EQ(out[2 * f], Sine(f - kLate, 0.4f) + Sine(f - kLate, 0.3f, 330)) << f;
    EXPECT_FLOAT_EQ(limiter.gain(), 1.0f);
}

TEST(MasterLimiter, HoldsEachBusAndTheSumUnderTheirCeilingsEasingDownAheadOfAPeak) {
    struct Case {
        const char* what;
        float effectsCeiling;
        float music, effects;  // the sines' levels, the effects' from frame 3000 on
        float heardAtMost;
    };
    const Case cases[] = {
        {"loud effects under their bus's ceiling", 0.3f, 0.4f, 0.9f, 0.7f},
        {"both buses loud: the master's ceiling", MasterLimiter::kNoCeiling, 0.8f, 0.9f, MasterLimiter::kCeiling},
        {"the effects' ceiling and the master's both at work", 0.6f, 0.7f, 0.9f, MasterLimiter::kCeiling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MasterLimiter limiter;
        limiter.SetBusCeiling(AudioBus::Effects, c.effectsCeiling);
        constexpr size_t kFrames = 20000, kBurst = 3000;
        const std::vector<float> out = Limit(
            limiter, kFrames, [&](size_t f) { return Sine(f, c.music); },
            [&](size_t f) { return f >= kBurst ? Sine(f, c.effects, 331) : 0.0f; });
        float peak = 0, largestStep = 0, loudAfter = 0;
        for (size_t f = 1; f < kFrames; ++f) {
            peak = std::max(peak, std::abs(out[2 * f]));
            largestStep = std::max(largestStep, std::abs(out[2 * f] - out[2 * f - 2]));
            if (f > kBurst + 2000) loudAfter = std::max(loudAfter, std::abs(out[2 * f]));
        }
        EXPECT_LE(peak, c.heardAtMost + 1e-5f);
        EXPECT_GT(loudAfter, 0.9f * c.heardAtMost) << "turned down only as far as needed";
        // The sines' own steps are under 0.06 together: the gain never jumps.
        EXPECT_LT(largestStep, 0.07f);
    }
}

}  // namespace
}  // namespace bassline
