#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "support/file_bytes.h"

namespace bassline::test {

// The pass phrase the persistence tests use; never the game's own.
inline constexpr std::string_view kTestPassPhrase = "Ex4mple-Pass-Phrase-For-Tests-Only-012345678";

// Reproducible bytes that are not all alike.
std::vector<std::uint8_t> PatternBytes(std::size_t count);

}  // namespace bassline::test
