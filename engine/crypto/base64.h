#pragma once

#include <string>
#include <string_view>

#include "engine/crypto/bytes.h"

namespace bassline::crypto {

// Standard alphabet (A-Z a-z 0-9 + /) with "=" padding, on one line.
std::string Base64Encode(ByteSpan data);

// Strict: the text must be whole groups of four characters of the standard alphabet, padding
// only at the end. Throws CryptoError otherwise.
Bytes Base64Decode(std::string_view text);

}  // namespace bassline::crypto
