#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace bassline::crypto {

// Any failure of a cryptographic operation: bad arguments, or OpenSSL refusing (for example bad
// padding on damaged cipher text).
class CryptoError : public std::runtime_error {
public:
    explicit CryptoError(const std::string& message);
};

// Throws a CryptoError made of `what` and the reasons OpenSSL queued; empties the queue.
[[noreturn]] void ThrowOpenSslError(std::string_view what);

}  // namespace bassline::crypto
