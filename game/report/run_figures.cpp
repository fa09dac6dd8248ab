/*
 * Turns a run's raw times, spans and samples into the numbers behind the plots. TimeBins::For
 * chooses the bins, and the per-bin functions place moments and spans through TimeBins::Of, so
 * they agree on where an edge lies. The two searches for a longest time walk their list once,
 * comparing neighbours, and so rely on time order. Nothing is kept between calls.
 */
#include "game/report/run_figures.h"

#include <algorithm>
#include <cmath>

namespace bassline {
namespace {
double ToMillisecond(double time) { return std::round(time * 1000.0) / 1000.0; }
}  // namespace

// A run of 7500 seconds is 125 minutes, more than 120 bins, so the width becomes 120 seconds and
// the count 63. A run of zero length still gets one bin.
TimeBins TimeBins::For(double runSeconds) {
    const double seconds = std::max(0.0, ToMillisecond(runSeconds));
    const double minutes = std::max(1.0, std::ceil(seconds / 60.0));
    TimeBins bins;
    bins.width = 60.0 * std::ceil(minutes / static_cast<double>(kMaxBins));
    bins.count = static_cast<size_t>(std::max(1.0, std::ceil(seconds / bins.width)));
    return bins;
}

// A moment of 59.9999 is taken as 60.000 and lands in bin 1; a negative one goes to bin 0.
size_t TimeBins::Of(double time) const {
    const double bin = std::floor(ToMillisecond(time) / width);
    if (bin <= 0) return 0;
    return std::min(count - 1, static_cast<size_t>(bin));
}

std::vector<int64_t> CountPerBin(const TimeBins& bins, const std::vector<double>& times) {
    std::vector<int64_t> counts(bins.count, 0);
    for (double t : times) ++counts[bins.Of(t)];
    return counts;
}

std::vector<double> SecondsPerBin(const TimeBins& bins, const std::vector<RunRecord::Span>& spans, bool musicOnly) {
    std::vector<double> seconds(bins.count, 0.0);
    for (const RunRecord::Span& span : spans) {
        if (musicOnly && !span.music) continue;
        if (span.to <= span.from) continue;
        // With three bins of 60 seconds, a span from 50 to 130 adds 10, 60 and 10.
        for (size_t k = bins.Of(span.from); k < bins.count; ++k) {
            const double binStart = static_cast<double>(k) * bins.width;
            // The last bin takes everything after its start.
            const double binEnd = k + 1 == bins.count ? span.to : binStart + bins.width;
            const double overlap = std::min(span.to, binEnd) - std::max(span.from, binStart);
            if (overlap > 0) seconds[k] += overlap;
            if (span.to <= binEnd) break;
        }
    }
    return seconds;
}

std::optional<PurchaseWait> LongestWait(const std::vector<RunRecord::Purchase>& purchases) {
    std::optional<PurchaseWait> longest;
    for (size_t i = 1; i < purchases.size(); ++i) {
        // Neighbours in different levels are no wait.
        if (purchases[i].level != purchases[i - 1].level) continue;
        const double length = purchases[i].time - purchases[i - 1].time;
        if (!longest || length > longest->length) longest = PurchaseWait{i - 1, i, length};
    }
    return longest;
}

std::optional<Stretch> LongestUnaffordable(const std::vector<RunRecord::Sample>& samples,
                                           const std::vector<RunRecord::Level>& levels) {
    std::optional<Stretch> longest;
    std::optional<Stretch> open;
    auto close = [&](double to) {
        if (!open) return;
        open->to = to;
        if (!longest || open->length() > longest->length()) longest = open;
        open.reset();
    };
    auto levelEnd = [&](size_t level) { return level < levels.size() ? levels[level].end : samples.back().time; };
    for (size_t i = 0; i < samples.size(); ++i) {
        const RunRecord::Sample& s = samples[i];
        // Must come before the sample's own count is looked at, or a stretch would run on into the
        // next level.
        if (open && open->level != s.level) close(levelEnd(open->level));
        if (s.affordable > 0) close(s.time);
        else if (!open) open = Stretch{s.time, s.time, s.level};
    }
    // A level end earlier than the stretch's start gives length zero, not a negative one.
    if (open) close(std::max(open->from, levelEnd(open->level)));
    return longest;
}

}  // namespace bassline
