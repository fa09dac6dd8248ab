#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/crypto/bytes.h"

namespace bassline::crypto {

// Bytes from OpenSSL's cryptographically secure generator; throws CryptoError if it cannot
// deliver.
void FillRandomBytes(std::span<std::uint8_t> out);
Bytes RandomBytes(std::size_t count);

}  // namespace bassline::crypto
