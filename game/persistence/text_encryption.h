#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bassline {

// The cipher that turns a save asset's name into a file name that does not reveal it:
// two-key TripleDES-ECB (PKCS#7) keyed by the MD5 of the key string, then Base64. Kept as it is
// because it decides where existing save files are found; it hides names, it does not protect.
class TextEncryption {
public:
    using Key = std::array<std::uint8_t, 16>;

    // The TripleDES key (K1 K2) for `keyStr`: the MD5 digest of its UTF-8 bytes.
    static Key GetCryptoProvider(std::string_view keyStr);
    // Base64 of the cipher text with every "+", "/" and "=" removed; stable for a name and key.
    static std::string Encrypt(std::string_view plainString, std::string_view keyStr);
    // Inverts Encrypt only when nothing was removed from the Base64 text. Throws
    // crypto::CryptoError on text that is not such a cipher text.
    static std::string Decrypt(std::string_view encryptedString, std::string_view keyStr);
    // Keeps ASCII letters, digits, "-" and "_"; drops every other character.
    static std::string RemoveNonAlphanumericChars(std::string_view str);
};

}  // namespace bassline
