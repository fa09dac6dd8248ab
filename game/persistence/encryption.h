#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string_view>
#include <vector>

namespace bassline {

// The encrypted save container. On disk: IV (16) | salt (16) | AES-256-CBC, PKCS#7 of
//   length L (int64 LE) | FcTag (uint64 LE) | payload (L bytes) | SHA-256 of the payload (32)
// with the key from PBKDF2-HMAC-SHA1 (1000 iterations) of the password and the salt.
// Damage the checks find raises CryptoHelpException; cipher and I/O failures raise their own
// errors (crypto::CryptoError, std::system_error, std::runtime_error).
class Encryption {
public:
    static constexpr std::uint64_t FcTag = 0xFC010203040506CFull;
    static constexpr std::int32_t BufferSize = 131072;
    static constexpr int KeyIterations = 1000;
    static constexpr std::size_t IvSize = 16;
    static constexpr std::size_t SaltSize = 16;

    using Key = std::array<std::uint8_t, 32>;

    // Writes the container of the whole of `inFile`. The container is written next to
    // `outFile` (as `outFile`.partial), flushed to the disk and renamed over it once complete,
    // so an older save stays whole until then, even when the process is killed; a failed flush
    // throws std::system_error and leaves the older save.
    static void EncryptFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                            std::string_view password);
    // Writes the payload to `outFile` as it decrypts, then checks it: after a failed check
    // `outFile` holds what was decrypted (nothing when the tag was wrong).
    static void DecryptFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                            std::string_view password);

    // The same over streams. Encrypt takes `length` bytes from `in` (a differing count is an
    // error); Decrypt reads `in` to its end.
    static void Encrypt(std::istream& in, std::int64_t length, std::ostream& out, std::string_view password);
    static void Decrypt(std::istream& in, std::ostream& out, std::string_view password);

    // The AES-256 key for `password` and `salt`; the cipher is AES-256-CBC with PKCS#7 padding.
    static Key CreateRijndael(std::string_view password, std::span<const std::uint8_t> salt);
    static std::vector<std::uint8_t> GenerateRandomBytes(int count);
    static bool CheckByteArrays(std::span<const std::uint8_t> b1, std::span<const std::uint8_t> b2);
};

}  // namespace bassline
