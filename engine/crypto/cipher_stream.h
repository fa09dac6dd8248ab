#pragma once

#include <cstddef>
#include <span>

#include "engine/crypto/bytes.h"

struct evp_cipher_ctx_st;

namespace bassline::crypto {

enum class CipherAlgorithm {
    Aes256Cbc,        // key 32 bytes, IV 16 bytes, block 16
    TripleDesEde2Ecb  // two-key TripleDES (K1 K2 K1): key 16 bytes, no IV, block 8
};

enum class CipherDirection { Encrypt, Decrypt };

// A streaming block cipher with PKCS#7 padding. Feed any amount with Update, then call Final once
// for the last (padded) block. Decrypting, Final throws CryptoError on bad padding.
class CipherStream {
public:
    CipherStream(CipherAlgorithm algorithm, CipherDirection direction, ByteSpan key, ByteSpan iv = {});
    ~CipherStream();
    CipherStream(CipherStream&& other) noexcept;
    CipherStream& operator=(CipherStream&& other) noexcept;
    CipherStream(const CipherStream&) = delete;
    CipherStream& operator=(const CipherStream&) = delete;

    std::size_t BlockSize() const { return blockSize_; }

    // Writes to the front of `out` and returns the count written. `out` must hold at least
    // in.size() + BlockSize() bytes.
    std::size_t Update(ByteSpan in, std::span<std::uint8_t> out);
    // `out` must hold at least BlockSize() bytes.
    std::size_t Final(std::span<std::uint8_t> out);

    // Whole-message helpers.
    Bytes Update(ByteSpan in);
    Bytes Final();

private:
    evp_cipher_ctx_st* ctx_ = nullptr;
    std::size_t blockSize_ = 0;
    bool finished_ = false;
};

}  // namespace bassline::crypto
