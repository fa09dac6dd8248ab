/*
 * Checks the text against a strict grammar first and only then lets std::from_chars convert it. An
 * index moves through the text, and a parse counts only if it reaches the end. Both parsers write
 * their result on success alone, so after a refusal the caller's value is unchanged.
 */
#include "engine/core/plain_number.h"

#include <charconv>
#include <cmath>

namespace bassline {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits; whether there was one.
bool Digits(std::string_view text, size_t& at) {
    const size_t start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    return at > start;
}

}  // namespace

bool ParsePlainDecimal(std::string_view text, double& value) {
    size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    bool digits = Digits(text, at);
    if (at < text.size() && text[at] == '.') {
        ++at;
        // Digits stands on the left so that the fraction is skipped even after whole digits;
        // swapped, "1.5" would stop at the 5 and be refused. "5." and ".5" pass, "." does not.
        digits = Digits(text, at) || digits;
    }
    if (!digits) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        if (!Digits(text, at)) return false;
    }
    if (at != text.size()) return false;
    // from_chars takes no leading '+'.
    const std::string_view number = text.front() == '+' ? text.substr(1) : text;
    double parsed = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    // Well-formed text can still fail here: "1e999" is out of range.
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool ParsePlainUnsigned(std::string_view text, uint64_t max, uint64_t& value) {
    size_t at = 0;
    if (!Digits(text, at) || at != text.size()) return false;
    uint64_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Digits too many for 64 bits set the error, before max matters.
    if (error != std::errc() || end != text.data() + text.size() || parsed > max) return false;
    value = parsed;
    return true;
}

}  // namespace bassline
