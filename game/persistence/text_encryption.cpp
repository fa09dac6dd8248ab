/*
 * Turns a name into file-name text and back: both directions derive the key from the key string by
 * MD5, and Encrypt then filters its Base64 text down to characters the filter keeps.
 */
#include "game/persistence/text_encryption.h"

#include <algorithm>

#include "engine/crypto/base64.h"
#include "engine/crypto/md5.h"
#include "engine/crypto/triple_des.h"

namespace bassline {
namespace {

bool IsKept(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Wipes the key on return and on a throw alike. It holds a reference, so the key must be declared
// before it and outlive it.
struct KeyWipe {
    TextEncryption::Key& key;
    ~KeyWipe() { crypto::Cleanse(key); }
};

}  // namespace

TextEncryption::Key TextEncryption::GetCryptoProvider(std::string_view keyStr) {
    return crypto::Md5(crypto::AsBytes(keyStr));
}

std::string TextEncryption::Encrypt(std::string_view plainString, std::string_view keyStr) {
    Key key = GetCryptoProvider(keyStr);
    KeyWipe wipe{key};
    // A 5-byte name pads to 8 cipher bytes, which give 12 Base64 characters ending in one "=", so
    // at most 11 remain.
    return RemoveNonAlphanumericChars(
        crypto::Base64Encode(crypto::TripleDesEcbEncrypt(key, crypto::AsBytes(plainString))));
}

std::string TextEncryption::Decrypt(std::string_view encryptedString, std::string_view keyStr) {
    Key key = GetCryptoProvider(keyStr);
    KeyWipe wipe{key};
    const crypto::Bytes plain = crypto::TripleDesEcbDecrypt(key, crypto::Base64Decode(encryptedString));
    return std::string(plain.begin(), plain.end());
}

std::string TextEncryption::RemoveNonAlphanumericChars(std::string_view str) {
    std::string kept;
    kept.reserve(str.size());
    std::copy_if(str.begin(), str.end(), std::back_inserter(kept), IsKept);
    return kept;
}

}  // namespace bassline
