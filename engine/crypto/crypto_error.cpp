/*
 * Builds the exceptions that the cryptographic code throws.
 */
#include "engine/crypto/crypto_error.h"

#include <openssl/err.h>

namespace bassline::crypto {

CryptoError::CryptoError(const std::string& message) : std::runtime_error(message) {}

void ThrowOpenSslError(std::string_view what) {
    std::string message(what);
    const char* separator = ": ";
    // Each call removes the oldest queued error and returns 0 once none is left, giving text such
    // as "what: first; second".
    while (unsigned long code = ERR_get_error()) {
        char reason[256];
        ERR_error_string_n(code, reason, sizeof reason);
        message += separator;
        message += reason;
        separator = "; ";
    }
    throw CryptoError(message);
}

}  // namespace bassline::crypto
