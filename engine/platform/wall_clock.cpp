/*
 * Turns the system clock's time since the epoch into seconds as a double and shifts it by an
 * offset that is fixed at construction.
 */
#include "engine/platform/wall_clock.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/core/debug.h"

namespace bassline {

bool WallClock::ParseOffset(const std::string& text, double& seconds) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "3600s" is refused; strtod also accepts "inf" and "nan",
    // which the finite check turns away.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    seconds = value;
    return true;
}

WallClock::WallClock() {
    const char* text = std::getenv(OffsetVariable);
    if (!text || !*text) return;
    if (!ParseOffset(text, offset_)) {
        offset_ = 0;
        Debug::LogWarning(std::string(OffsetVariable) + " is not a number of seconds (\"" + text + "\"); the clock is not moved");
    }
}

double WallClock::Now() const {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count() + offset_;
}

}  // namespace bassline
