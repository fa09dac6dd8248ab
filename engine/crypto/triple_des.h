#pragma once

#include "engine/crypto/bytes.h"

namespace bassline::crypto {

// Two-key TripleDES (encrypt K1, decrypt K2, encrypt K1) in ECB mode with PKCS#7 padding, over
// one whole message. `key` is 16 bytes. Decrypting throws CryptoError on bad padding or length.
Bytes TripleDesEcbEncrypt(ByteSpan key, ByteSpan plain);
Bytes TripleDesEcbDecrypt(ByteSpan key, ByteSpan cipher);

}  // namespace bassline::crypto
