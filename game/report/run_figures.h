#pragma once
// Figures the balance report computes from a run's record: the bins of the per-minute plots,
// the longest wait between two purchases and the longest stretch with nothing affordable.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/report/run_record.h"

namespace bassline {

// The run's time cut into bins of whole minutes for the per-minute plots: one minute each, or as
// many minutes as keep a long run to at most kMaxBins bars.
struct TimeBins {
    static constexpr size_t kMaxBins = 120;

    double width = 60;  // seconds
    size_t count = 1;

    static TimeBins For(double runSeconds);
    // Bin k holds the moments from k * width up to, not including, (k + 1) * width; a moment at or
    // past the end falls in the last bin. Moments are taken to the millisecond first, so a frame
    // that the clock's float steps put a hair off a minute's edge lands on the edge.
    size_t Of(double time) const;
    int32_t minutes() const { return static_cast<int32_t>(width / 60); }
};

// How many of the moments fall in each bin.
std::vector<int64_t> CountPerBin(const TimeBins& bins, const std::vector<double>& times);
// Seconds of each bin covered by the spans (only those with the music on when `musicOnly`); a
// span across an edge is split at it.
std::vector<double> SecondsPerBin(const TimeBins& bins, const std::vector<RunRecord::Span>& spans, bool musicOnly);

// The time between two purchases one after the other in the same level.
struct PurchaseWait {
    size_t before = 0;  // indices into the purchases
    size_t after = 0;
    double length = 0;
};
// The longest such wait (the earliest of equal ones); none with fewer than two purchases in
// every level. Purchases are in time order.
std::optional<PurchaseWait> LongestWait(const std::vector<RunRecord::Purchase>& purchases);

// A stretch of a level with nothing affordable: from the first sample that finds nothing to the
// next sample of the level that finds something, or to the level's end.
struct Stretch {
    double from = 0;
    double to = 0;
    size_t level = 0;
    double length() const { return to - from; }
};
// The longest such stretch (the earliest of equal ones); none when every sample found something.
std::optional<Stretch> LongestUnaffordable(const std::vector<RunRecord::Sample>& samples,
                                           const std::vector<RunRecord::Level>& levels);

}  // namespace bassline
