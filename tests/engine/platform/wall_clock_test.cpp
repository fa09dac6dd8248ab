/*
 * Sets the offset variable to good and bad values, builds a WallClock for each and compares its
 * offset, its warnings and its time with the system clock.
 */
#include "engine/platform/wall_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/debug.h"

namespace bassline {
namespace {

double SystemNow() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }

// $BASSLINE_CLOCK_OFFSET moves the clock by its seconds; anything but a plain decimal number of
// at most 100 years leaves it where it is, with one warning.
TEST(WallClock, TheOffsetFromTheEnvironmentMovesTheClock) {
    struct Case {
        // No value means the variable is unset, which is a different case from set but empty;
        // neither warns.
        std::optional<std::string> value;
        double offset;
        int warnings;
    };
    // 100 years of 365.25 days make 3155760000 seconds: that value is accepted, and -3155760001 is
    // refused.
    for (const Case& c : {Case{std::nullopt, 0, 0}, Case{"", 0, 0}, Case{"3600", 3600, 0}, Case{"-60", -60, 0},
                          Case{"864000.5", 864000.5, 0}, Case{"1e3", 1000, 0}, Case{"soon", 0, 1}, Case{"60s", 0, 1},
                          Case{"inf", 0, 1}, Case{"nan", 0, 1}, Case{"0x10", 0, 1}, Case{" 60", 0, 1},
                          Case{"60 ", 0, 1}, Case{"3155760000", 3155760000, 0}, Case{"-3155760001", 0, 1},
                          Case{"1e19", 0, 1}, Case{"-9.3e18", 0, 1}}) {
        const std::string label = c.value ? "\"" + *c.value + "\"" : "unset";
        if (c.value) setenv(WallClock::OffsetVariable, c.value->c_str(), 1);
        else unsetenv(WallClock::OffsetVariable);
        Debug::Capture log;
        const WallClock clock;
        // The clock has to read the variable while it is being built, as it is gone before the
        // checks.
        unsetenv(WallClock::OffsetVariable);
        EXPECT_EQ(clock.offset(), c.offset) << label;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << label;
        // The two clocks are read a moment apart, hence the 5 seconds of slack.
        EXPECT_NEAR(clock.Now() - SystemNow(), c.offset, 5) << label;
    }
}

}  // namespace
}  // namespace bassline
