/*
 * Derives a key of the requested length from a password and salt, leaving the computation to
 * OpenSSL and turning bad arguments or failure into CryptoError.
 */
#include "engine/crypto/pbkdf2.h"

#include <climits>

#include <openssl/evp.h>

#include "engine/crypto/crypto_error.h"

namespace bassline::crypto {

Bytes Pbkdf2HmacSha1(std::string_view password, ByteSpan salt, int iterations, std::size_t length) {
    if (iterations < 1) throw CryptoError("PBKDF2 needs at least one iteration");
    // The lengths are cast to int below, so larger ones are refused first. An empty password or
    // salt passes this check.
    if (length == 0 || length > INT_MAX || password.size() > INT_MAX || salt.size() > INT_MAX)
        throw CryptoError("PBKDF2 argument out of range");
    Bytes key(length);
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(),
                               static_cast<int>(salt.size()), iterations, static_cast<int>(length),
                               key.data()) != 1)
        ThrowOpenSslError("PBKDF2-HMAC-SHA1 failed");
    return key;
}

}  // namespace bassline::crypto
