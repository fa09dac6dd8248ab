/*
 * Views text as bytes and wipes buffers through OpenSSL.
 */
#include "engine/crypto/bytes.h"

#include <openssl/crypto.h>

namespace bassline::crypto {

// Nothing is copied, so the text must outlive the span.
ByteSpan AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void Cleanse(std::span<std::uint8_t> bytes) {
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

}  // namespace bassline::crypto
