#pragma once

#include <cstddef>
#include <string_view>

#include "engine/crypto/bytes.h"

namespace bassline::crypto {

// PBKDF2 (RFC 2898) with HMAC-SHA-1; the password's bytes are taken as they are (UTF-8).
Bytes Pbkdf2HmacSha1(std::string_view password, ByteSpan salt, int iterations, std::size_t length);

}  // namespace bassline::crypto
