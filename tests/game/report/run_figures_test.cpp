// The figures the balance report computes from a run's record: bins at the minutes' edges, spans
// split across them, the longest wait between purchases and the longest stretch with nothing
// affordable.
#include "game/report/run_figures.h"

#include <gtest/gtest.h>

#include <vector>

namespace bassline {
namespace {

// Bins are whole minutes wide, at least one of them and at most 120 in these cases. A run of 7201
// s touches 121 minutes, one too many, so the width doubles to 120 s and 60.5 is rounded up to 61
// bins. A day has 1440 minutes, which makes 120 bins of 12 minutes. The hair above 240 s adds no
// bin, but 0.6 s does.
TEST(TimeBins, CutTheRunIntoWholeMinutesAndKeepLongRunsToAFewBars) {
    struct Case {
        double runSeconds;
        double width;
        size_t count;
    } cases[] = {
        {0, 60, 1},
        {30, 60, 1},
        {240, 60, 4},
        {240.0000108, 60, 4},  // 14400 frames of a float 1/60 s
        {240.6, 60, 5},
        {7200, 60, 120},
        {7201, 120, 61},      // 121 minutes: bins of two
        {86400, 720, 120},    // a day: bins of twelve minutes
    };
    for (const Case& c : cases) {
        const TimeBins bins = TimeBins::For(c.runSeconds);
        // An exact comparison is fine here, since whole minutes have exact doubles.
        EXPECT_EQ(bins.width, c.width) << c.runSeconds;
        EXPECT_EQ(bins.count, c.count) << c.runSeconds;
    }
}

// Times added up from float steps miss a minute's edge by a hair on either side, so a moment just
// under it counts as on it: 59.9999996 falls in bin 1, while 59.99 stays in bin 0. Times outside
// the run go to the nearest bin, so 240 lands in bin 3 and -1 in bin 0.
TEST(TimeBins, AMomentOnAMinutesEdgeStartsTheNextMinute) {
    const TimeBins bins = TimeBins::For(240);
    struct Case {
        double time;
        size_t bin;
    } cases[] = {
        {0, 0},          {59.99, 0},     {60, 1},   {60.0000027, 1},  // frame 3600 of float steps
        {59.9999996, 1},                                              // a hair under the edge
        {119.9, 1},      {180, 3},       {240, 3},  {240.0000108, 3},  // the run's last frame
        {-1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(bins.Of(c.time), c.bin) << c.time;
    // The first two times fall in bin 0, the next two in bin 1, 179.99 in bin 2, and 240, the end
    // of the run, in bin 3.
    EXPECT_EQ(CountPerBin(bins, {0, 59.99, 60, 60.0000027, 179.99, 240}), (std::vector<int64_t>{2, 2, 1, 1}));
}

TEST(TimeBins, ASpanAcrossAnEdgeIsSplitAtIt) {
    const TimeBins bins = TimeBins::For(180);
    const std::vector<RunRecord::Span> spans = {
        {10, 20, false}, {20, 70, true}, {70, 110, false}, {110, 180.5, true},  // the last runs past the end
    };
    // With false, the flagged spans count as well, not just the others: the first minute has 10 s
    // from the first span and 40 s from the second, which makes 50. With true, the flagged spans
    // alone count: 40 s in the first minute, then 10 s up to 70 and 10 s from 110 in the second.
    const std::vector<double> club = SecondsPerBin(bins, spans, false);
    const std::vector<double> music = SecondsPerBin(bins, spans, true);
    ASSERT_EQ(club.size(), 3u);
    EXPECT_DOUBLE_EQ(club[0], 50);
    EXPECT_DOUBLE_EQ(club[1], 60);
    // The half second past the end is kept in the last bin, which therefore holds more than its
    // width.
    EXPECT_DOUBLE_EQ(club[2], 60.5);
    EXPECT_DOUBLE_EQ(music[0], 40);
    EXPECT_DOUBLE_EQ(music[1], 20);
    EXPECT_DOUBLE_EQ(music[2], 60.5);
}

// A purchase with just the fields the wait depends on; the rest keep their defaults.
RunRecord::Purchase Bought(double time, size_t level = 0) {
    RunRecord::Purchase p;
    p.time = time;
    p.level = level;
    return p;
}

// The result names the purchases on both sides of the gap by their index in the whole list, not
// within their level. In the level-change case the 480 s from 20 to 500 do not count, so the 30 s
// between indices 2 and 3 win over the 10 s in the first level.
TEST(LongestWait, IsTheLongestGapBetweenPurchasesOfOneLevel) {
    struct Case {
        const char* what;
        std::vector<RunRecord::Purchase> purchases;
        bool found;
        size_t before;
        double length;
    };
    const Case cases[] = {
        {"nothing bought", {}, false, 0, 0},
        {"one purchase", {Bought(40)}, false, 0, 0},
        {"the longest gap", {Bought(40), Bought(50), Bought(90), Bought(100)}, true, 1, 40},
        {"the earliest of equal gaps", {Bought(10), Bought(40), Bought(70)}, true, 0, 30},
        {"not across a level change",
         {Bought(10, 0), Bought(20, 0), Bought(500, 1), Bought(530, 1)},
         true,
         2,
         30},
        {"one purchase in each level", {Bought(10, 0), Bought(500, 1)}, false, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<PurchaseWait> wait = LongestWait(c.purchases);
        ASSERT_EQ(wait.has_value(), c.found) << c.what;
        // The assertion above has already settled that no wait was expected here, so there is
        // nothing more to compare.
        if (!wait) continue;
        EXPECT_EQ(wait->before, c.before) << c.what;
        EXPECT_EQ(wait->after, c.before + 1) << c.what;
        EXPECT_DOUBLE_EQ(wait->length, c.length) << c.what;
    }
}

// A stretch starts at a sample with 0 affordable and lasts until the next sample above 0. In the
// second case 1 to 3 is 2 s long and 4 to 7 is 3 s, so the later one wins.
TEST(LongestUnaffordable, RunsFromTheFirstSampleWithNothingToTheNextWithSomething) {
    auto level = [](double start, double end) {
        RunRecord::Level l;
        l.start = start;
        l.end = end;
        return l;
    };
    // Samples are given as pairs of time and affordable count; the level index ties them to an
    // entry in the case's levels.
    auto samples = [](std::vector<std::pair<double, int32_t>> list, size_t levelIndex = 0) {
        std::vector<RunRecord::Sample> out;
        for (const auto& [time, affordable] : list) out.push_back({time, levelIndex, 0, affordable});
        return out;
    };
    struct Case {
        const char* what;
        std::vector<RunRecord::Sample> samples;
        std::vector<RunRecord::Level> levels;
        bool found;
        double from;
        double to;
    };
    // The first level ends at 5.5 with nothing affordable since 3, and the second opens the same
    // way at 10. Joined, they would give 3 to 11; kept apart, the 2.5 s of the first beat the 1 s
    // of the second.
    std::vector<RunRecord::Sample> twoLevels = samples({{2, 1}, {3, 0}, {4, 0}}, 0);
    for (const RunRecord::Sample& s : samples({{10, 0}, {11, 1}}, 1)) twoLevels.push_back(s);
    // A stretch still open after its level's last sample is closed at the level's end: in the
    // fourth case the last sample is at 2, but the stretch runs to 9.5.
    const Case cases[] = {
        {"always something", samples({{0, 1}, {1, 2}, {2, 1}}), {level(0, 3)}, false, 0, 0},
        {"the longest stretch", samples({{0, 1}, {1, 0}, {2, 0}, {3, 1}, {4, 0}, {5, 0}, {6, 0}, {7, 1}}),
         {level(0, 8)}, true, 4, 7},
        {"the earliest of equal ones", samples({{0, 0}, {2, 1}, {3, 0}, {5, 1}}), {level(0, 6)}, true, 0, 2},
        {"open at the level's end", samples({{0, 1}, {1, 0}, {2, 0}}), {level(0, 9.5)}, true, 1, 9.5},
        {"ends with its level", twoLevels, {level(2, 5.5), level(10, 12)}, true, 3, 5.5},
        {"nothing sampled", {}, {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<Stretch> s = LongestUnaffordable(c.samples, c.levels);
        ASSERT_EQ(s.has_value(), c.found) << c.what;
        if (!s) continue;
        EXPECT_DOUBLE_EQ(s->from, c.from) << c.what;
        EXPECT_DOUBLE_EQ(s->to, c.to) << c.what;
    }
}

}  // namespace
}  // namespace bassline
