/*
 * Computes an MD5 digest in a single OpenSSL call.
 */
#include "engine/crypto/md5.h"

#include <openssl/evp.h>

#include "engine/crypto/crypto_error.h"

namespace bassline::crypto {

std::array<std::uint8_t, 16> Md5(ByteSpan data) {
    std::array<std::uint8_t, 16> digest{};
    unsigned int length = 0;
    // A digest of any length other than 16 bytes counts as a failure too.
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size())
        ThrowOpenSslError("MD5 failed");
    return digest;
}

}  // namespace bassline::crypto
