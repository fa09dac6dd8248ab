/*
 * Fills buffers with random bytes from OpenSSL.
 */
#include "engine/crypto/random_bytes.h"

#include <algorithm>
#include <climits>

#include <openssl/rand.h>

#include "engine/crypto/crypto_error.h"

namespace bassline::crypto {

void FillRandomBytes(std::span<std::uint8_t> out) {
    while (!out.empty()) {
        // RAND_bytes takes an int count, so a larger buffer is filled in several chunks. An empty
        // one skips the loop.
        const std::size_t chunk = std::min<std::size_t>(out.size(), INT_MAX);
        if (RAND_bytes(out.data(), static_cast<int>(chunk)) != 1) ThrowOpenSslError("secure random bytes unavailable");
        out = out.subspan(chunk);
    }
}

Bytes RandomBytes(std::size_t count) {
    Bytes bytes(count);
    FillRandomBytes(bytes);
    return bytes;
}

}  // namespace bassline::crypto
