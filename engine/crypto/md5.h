#pragma once

#include <array>
#include <cstdint>

#include "engine/crypto/bytes.h"

namespace bassline::crypto {

// MD5 digest. Only for formats that prescribe it (deriving a legacy key), never for integrity.
std::array<std::uint8_t, 16> Md5(ByteSpan data);

}  // namespace bassline::crypto
