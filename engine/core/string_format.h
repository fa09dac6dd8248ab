/*
 * Turns any streamable arguments into text and numbers, then lets the non-template FormatArgs fill
 * in the pattern.
 */
#pragma once
// Composite formatting with numbered holes: Format("Customer {0}", 3), Format("Level_{0:D3}", 7).
// Supported specifiers: none, Dn (zero-padded integer), Fn (fixed decimals), N0 (grouped integer).
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace bassline {

namespace detail {
std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& plain,
                       const std::vector<double>& numeric, const std::vector<bool>& isNumber);

// Adds exactly one entry to each vector, which keeps them aligned by argument index. Numbers keep
// both forms: the stream's text, with six significant digits by default, serves plain holes, while
// the double serves specifiers. A bool counts as text, so a specifier on it has no effect.
template <class T>
void Collect(std::vector<std::string>& plain, std::vector<double>& numeric, std::vector<bool>& isNumber, const T& v) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        std::ostringstream s;
        s << v;
        plain.push_back(s.str());
        numeric.push_back(static_cast<double>(v));
        isNumber.push_back(true);
    } else if constexpr (std::is_same_v<T, bool>) {
        plain.push_back(v ? "True" : "False");
        numeric.push_back(0);
        isNumber.push_back(false);
    } else {
        std::ostringstream s;
        s << v;
        plain.push_back(s.str());
        numeric.push_back(0);
        isNumber.push_back(false);
    }
}
}  // namespace detail

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    // The fold below runs from left to right, so the first argument becomes hole 0.
    std::vector<std::string> plain;
    std::vector<double> numeric;
    std::vector<bool> isNumber;
    (detail::Collect(plain, numeric, isNumber, args), ...);
    return detail::FormatArgs(pattern, plain, numeric, isNumber);
}

}  // namespace bassline
