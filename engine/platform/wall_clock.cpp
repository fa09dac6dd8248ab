#include "engine/platform/wall_clock.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/content/json_excerpt.h"
#include "engine/core/debug.h"
#include "engine/core/plain_number.h"

namespace bassline {

bool WallClock::ParseOffset(const std::string& text, double& seconds) {
    double value = 0;
    if (!ParsePlainDecimal(text, value)) return false;
    seconds = value;
    return true;
}

WallClock::WallClock() {
    const char* text = std::getenv(OffsetVariable);
    if (!text || !*text) return;
    double offset = 0;
    if (!ParseOffset(text, offset)) {
        Debug::LogWarning(std::string(OffsetVariable) + " is not a plain number of seconds (\"" + TextExcerpt(text) +
                          "\"); the clock is not moved");
        return;
    }
    // Beyond this no date is a date a player lives in, and the seconds would not fit the
    // stamps the kept fields write.
    if (std::fabs(offset) > kMaxOffsetSeconds) {
        Debug::LogWarning(std::string(OffsetVariable) + " moves the clock by more than 100 years (\"" + TextExcerpt(text) +
                          "\"); the clock is not moved");
        return;
    }
    offset_ = offset;
}

double WallClock::Now() const {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count() + offset_;
}

}  // namespace bassline
