#pragma once
// Numbers as a person types them on the command line or in the environment: plain decimals.
// `std::strtod` and `std::stoul` also take hexadecimal ("0x10"), leading spaces, "inf" and,
// for unsigned types, a minus sign that wraps round; these take none of that, so a value means
// what it reads as or is refused.
#include <cstdint>
#include <string_view>

namespace bassline {

// An optional sign, digits with an optional fraction, an optional exponent ("-60", "864000.5",
// "1e3"); false for anything else, and for a value no double holds.
bool ParsePlainDecimal(std::string_view text, double& value);
// Digits only ("42"); false for anything else, and above `max`.
bool ParsePlainUnsigned(std::string_view text, uint64_t max, uint64_t& value);

}  // namespace bassline
