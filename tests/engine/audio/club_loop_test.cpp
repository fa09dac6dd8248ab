// The club loop of each record, and the effects: made the same way every time, each its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/club_loop_synth.h"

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

TEST(ClubLoop, IsLoudJoinsWithoutAClickAndKeepsItsBars) {
    for (int32_t record : {0, 1, 5, -3}) {
        SCOPED_TRACE(record);
        const auto clip = AudioClip::ClubLoop(record, 4);
        const std::vector<float>& s = clip->samples();
        const ClubLoopPattern pattern = ClubLoopForRecord(record);
        EXPECT_NEAR(clip->length(), 16 * 60.0f / pattern.bpm, 1e-3f);
        EXPECT_NEAR(clip->barSamples() * 4, static_cast<double>(s.size()), 1.0);
        const Level level = LevelOf(s);
        EXPECT_LE(level.peak, 0.9f + 1e-6f);
        EXPECT_GT(level.rms, 0.15);  // a full mix, not a thin click track
        // Played round, the step from the last sample to the first is no bigger than the
        // steps inside the loop: no click at the join.
        float largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    }
}

TEST(Effects, EachIsShortEvenlyLoudCleanAtBothEndsAndUnlikeTheOthers) {
    const std::vector<ClipGenerator> effects = {
        ClipGenerator::ItemStacked,        ClipGenerator::MoneyCollected,        ClipGenerator::Purchase,
        ClipGenerator::Unlock,             ClipGenerator::Upgrade,               ClipGenerator::OrderServed,
        ClipGenerator::CustomerUnhappy,    ClipGenerator::Vomit,                 ClipGenerator::TroublemakerCaught,
        ClipGenerator::TroublemakerThrownOut, ClipGenerator::MusicRunOut};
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
