// The club loop of each record, the crowd and the effects: made the same way every time, each
// its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/club_loop_synth.h"
#include "engine/audio/crowd_synth.h"
#include "engine/audio/synth_kit.h"

namespace bassline {
namespace {

struct Level {
    float peak = 0;
    double rms = 0;
};

Level LevelOf(const std::vector<float>& samples) {
    Level level;
    double energy = 0;
    for (float s : samples) {
        level.peak = std::max(level.peak, std::abs(s));
        energy += static_cast<double>(s) * s;
    }
    level.rms = samples.empty() ? 0 : std::sqrt(energy / static_cast<double>(samples.size()));
    return level;
}

TEST(ClubLoop, EachRecordHasALoopOfItsOwnMadeTheSameEveryTime) {
    const auto first = AudioClip::ClubLoop(7), again = AudioClip::ClubLoop(7), next = AudioClip::ClubLoop(8);
    EXPECT_EQ(first->samples(), again->samples());
    EXPECT_NE(first->samples(), next->samples());
    EXPECT_EQ(first->name(), "ClubLoop record 7");

    // The patterns behind them: no two alike over many records, neighbours never share a lead
    // motif, and the tempo stays in a club's narrow band.
    std::set<std::string> seen;
    ClubLoopPattern previous = ClubLoopForRecord(-1);
    for (int32_t record = 0; record < 20000; ++record) {
        const ClubLoopPattern pattern = ClubLoopForRecord(record);
        seen.insert(pattern.Describe());
        ASSERT_NE(pattern.motif, previous.motif) << record;
        ASSERT_GE(pattern.bpm, 120.0f);
        ASSERT_LE(pattern.bpm, 128.0f);
        previous = pattern;
    }
    EXPECT_EQ(seen.size(), 20000u);
    EXPECT_EQ(ClubLoopForRecord(0).Describe(), "124 bpm, A minor, chords 0, bass 0, motif 0, drums 0, pluck");
}

// One channel of an interleaved stereo clip.
std::vector<float> Channel(const AudioClip& clip, int channel) {
    std::vector<float> out(clip.frames());
    for (size_t i = 0; i < out.size(); ++i) out[i] = clip.samples()[2 * i + static_cast<size_t>(channel)];
    return out;
}

// Played round, the step from the last sample to the first is no bigger than the steps inside
// the loop: no click at the join.
void ExpectSeamless(const std::vector<float>& s) {
    float largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
}

// How far apart the two channels are: the RMS of their difference against that of their sum.
double Width(const AudioClip& clip) {
    double side = 0, mid = 0;
    for (size_t i = 0; i < clip.frames(); ++i) {
        const double l = clip.samples()[2 * i], r = clip.samples()[2 * i + 1];
        side += (l - r) * (l - r);
        mid += (l + r) * (l + r);
    }
    return std::sqrt(side / mid);
}

TEST(ClubLoop, IsLoudWideJoinsWithoutAClickAndKeepsItsBars) {
    for (int32_t record : {0, 1, 5, -3}) {
        SCOPED_TRACE(record);
        const auto clip = AudioClip::ClubLoop(record, 4);
        const ClubLoopPattern pattern = ClubLoopForRecord(record);
        ASSERT_EQ(clip->channels(), 2);
        EXPECT_NEAR(clip->length(), 16 * 60.0f / pattern.bpm, 1e-3f);
        EXPECT_NEAR(clip->barSamples() * 4, static_cast<double>(clip->frames()), 1.0);
        const Level level = LevelOf(clip->samples());
        EXPECT_LE(level.peak, 0.9f + 1e-6f);
        EXPECT_GT(level.rms, 0.2);  // a full, mastered mix, not a thin click track
        // The kick and the bass hold the middle; the pad, the hats and the echo the sides.
        const double width = Width(*clip);
        EXPECT_GT(width, 0.15);
        EXPECT_LT(width, 0.8);
        for (int channel : {0, 1}) ExpectSeamless(Channel(*clip, channel));
    }
}

// Through a wall: a low-passed loop keeps its beat and loses its top.
TEST(ClubLoop, ALowpassedLoopKeepsItsLowsAndLosesItsHighs) {
    AudioClip muffled;
    muffled.record = 7;
    muffled.lowpass = 550;
    muffled.OnEnable();
    const auto plain = AudioClip::ClubLoop(7);
    ASSERT_EQ(muffled.frames(), plain->frames());
    // The energy above 3 kHz, through a steep high-pass of the kit's filters.
    const auto highs = [](const AudioClip& clip) {
        synth::Filter first, second;
        first.Set(3000, 0.7, clip.frequency());
        second.Set(3000, 0.7, clip.frequency());
        double e = 0;
        for (float s : Channel(clip, 0)) {
            const double h = second.Process(first.Process(s).high).high;
            e += h * h;
        }
        return e;
    };
    EXPECT_LT(highs(muffled), 1e-4 * highs(*plain));
    EXPECT_GT(LevelOf(muffled.samples()).rms, 0.5 * LevelOf(plain->samples()).rms);  // the kick and bass are most of it
    for (int channel : {0, 1}) ExpectSeamless(Channel(muffled, channel));
}

// The room: a stereo loop of people talking, steady from second to second, the same every time.
TEST(Crowd, IsASteadyWideLoopMadeTheSameEveryTime) {
    const auto crowd = AudioClip::Generate(ClipGenerator::Crowd);
    ASSERT_EQ(crowd->channels(), 2);
    EXPECT_NEAR(crowd->length(), kCrowdSeconds, 1e-3);
    EXPECT_EQ(crowd->samples(), AudioClip::Generate(ClipGenerator::Crowd)->samples());
    const Level level = LevelOf(crowd->samples());
    EXPECT_LE(level.peak, 0.8f + 1e-6f);
    EXPECT_GT(level.rms, 0.08);
    // No second stands out or falls away: a bed to lay the club on.
    const size_t second = static_cast<size_t>(crowd->frequency());
    double quietest = 1, loudest = 0;
    for (size_t from = 0; from + second <= crowd->frames(); from += second) {
        const std::vector<float> part(crowd->samples().begin() + static_cast<std::ptrdiff_t>(2 * from),
                                      crowd->samples().begin() + static_cast<std::ptrdiff_t>(2 * (from + second)));
        quietest = std::min(quietest, LevelOf(part).rms);
        loudest = std::max(loudest, LevelOf(part).rms);
    }
    EXPECT_GT(quietest, 0.6 * level.rms);
    EXPECT_LT(loudest, 1.5 * level.rms);
    EXPECT_GT(Width(*crowd), 0.4);  // voices all round the room, not a mono mumble
    for (int channel : {0, 1}) ExpectSeamless(Channel(*crowd, channel));
}

TEST(Effects, EachIsShortEvenlyLoudCleanAtBothEndsAndUnlikeTheOthers) {
    const std::vector<ClipGenerator> effects = {
        ClipGenerator::ItemStacked,        ClipGenerator::MoneyCollected,        ClipGenerator::Purchase,
        ClipGenerator::Unlock,             ClipGenerator::Upgrade,               ClipGenerator::OrderServed,
        ClipGenerator::CustomerUnhappy,    ClipGenerator::Vomit,                 ClipGenerator::TroublemakerCaught,
        ClipGenerator::TroublemakerThrownOut, ClipGenerator::MusicRunOut, ClipGenerator::NoMusicWarning,
        ClipGenerator::LogoSting};
    std::vector<std::vector<float>> made;
    for (ClipGenerator effect : effects) {
        const auto clip = AudioClip::Generate(effect);
        SCOPED_TRACE(clip->name());
        EXPECT_EQ(clip->name(), EnumTableOf(&effect).NameOf(effect));
        EXPECT_GT(clip->length(), 0.05f);
        EXPECT_LT(clip->length(), 1.2f);
        const Level level = LevelOf(clip->samples());
        EXPECT_LE(level.peak, 0.8f + 1e-6f);
        EXPECT_GT(level.rms, 0.09);  // every one is heard: within a few dB of the others
        EXPECT_LE(level.rms, 0.2 + 1e-6);
        EXPECT_LT(std::abs(clip->samples().front()), 0.01f);
        EXPECT_LT(std::abs(clip->samples().back()), 0.01f);
        EXPECT_EQ(clip->samples(), AudioClip::Generate(effect)->samples());
        for (const std::vector<float>& other : made) EXPECT_NE(clip->samples(), other);
        made.push_back(clip->samples());
    }
}

}  // namespace
}  // namespace bassline
