#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace bassline::crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

// The bytes of a text as they are (UTF-8 for our strings).
ByteSpan AsBytes(std::string_view text);

// Overwrites key material in a way the optimiser keeps.
void Cleanse(std::span<std::uint8_t> bytes);

}  // namespace bassline::crypto
