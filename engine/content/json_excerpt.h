#pragma once
// Short, cut excerpts of values for messages. A warning names a bad value so that a player's
// support can find it, but a value read from a file may be megabytes long or nested thousands
// deep: a message quotes at most a few dozen characters of it, cut with "...".
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace bassline {

// How many characters of a value a message quotes.
inline constexpr size_t kExcerptChars = 40;

// `text` when it is short, else its first characters (never half a UTF-8 character) and "...".
std::string TextExcerpt(std::string_view text, size_t maxChars = kExcerptChars);
// The JSON text of `value`, cut like TextExcerpt; only as much of the value is visited as the
// excerpt shows, so a huge or deeply nested value costs no more than a short one.
std::string JsonExcerpt(const nlohmann::json& value, size_t maxChars = kExcerptChars);

}  // namespace bassline
