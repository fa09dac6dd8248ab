#pragma once
// The wall clock: the date and time of the machine, in seconds since 1970-01-01 UTC. Game time
// (Time) stands still while the game is closed; this one does not, so it tells how long the
// player was away. $BASSLINE_CLOCK_OFFSET (seconds, negative for a clock set back) is added to
// every reading; it is read once, when the clock is made at engine start, so tests and players'
// clocks can be moved without waiting. A value that is not a plain decimal number ("3600",
// "-60", "1e3"; not "0x10", " 60", "inf") or moves the clock by more than 100 years is ignored
// with one warning.
#include <string>

#include "engine/core/engine_core.h"

namespace bassline {

class WallClock : public EngineSystem {
public:
    static constexpr const char* OffsetVariable = "BASSLINE_CLOCK_OFFSET";
    // 100 years of seconds: the most the offset may move the clock either way.
    static constexpr double kMaxOffsetSeconds = 100 * 365.25 * 86400;

    // The offset from the environment.
    WallClock();
    explicit WallClock(double offsetSeconds) : offset_(offsetSeconds) {}

    // Seconds since 1970-01-01 UTC on the machine's clock, plus the offset.
    double Now() const;
    double offset() const { return offset_; }

    // The running engine's clock, or null when it has none.
    static const WallClock* Current() { return EngineCore::GetSystem<WallClock>(); }
    // The offset a text gives, or nothing when it is not a plain decimal number of seconds.
    static bool ParseOffset(const std::string& text, double& seconds);

private:
    double offset_ = 0;
};

}  // namespace bassline
