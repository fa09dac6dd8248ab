/*
 * Converts between bytes and Base64 text with OpenSSL's block functions, checking the text before
 * it is decoded.
 */
#include "engine/crypto/base64.h"

#include <climits>

#include <openssl/evp.h>

#include "engine/crypto/crypto_error.h"

namespace bassline::crypto {
namespace {

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64Encode(ByteSpan data) {
    // The text is about a third longer than the data, and its length must still fit the int that
    // OpenSSL returns.
    if (data.size() > INT_MAX / 2) throw CryptoError("Base64 input too large");
    // Four bytes give 4 * 2 + 1 = 9: eight characters and the terminating NUL that OpenSSL writes,
    // which the resize drops.
    std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(),
                                        static_cast<int>(data.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

Bytes Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw CryptoError("Base64 text length is not a multiple of 4");
    if (text.size() > INT_MAX) throw CryptoError("Base64 input too large");
    std::size_t padding = 0;
    // A non-empty text has at least four characters here, so the second-last one exists.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    // OpenSSL's block decoder skips surrounding blanks and would take "=" anywhere, so the
    // alphabet is checked here.
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!IsAlphabet(text[i])) throw CryptoError("Base64 text holds a character outside the alphabet");
    Bytes data(text.size() / 4 * 3);
    const int written = EVP_DecodeBlock(data.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0) throw CryptoError("Base64 text is malformed");
    // OpenSSL counts padding as decoded zero bytes: "TQ==" yields 3, and subtracting 2 leaves the
    // one real byte.
    data.resize(static_cast<std::size_t>(written) - padding);
    return data;
}

}  // namespace bassline::crypto
