/*
 * Encrypts or decrypts data piece by piece through an OpenSSL cipher context. The constructor
 * fetches the cipher and checks the key and IV against its lengths, Update transforms each piece,
 * and Final flushes the last block and closes the stream. After that, both throw. Each context has
 * one owning stream and changes hands on a move. The overloads returning Bytes size a buffer and
 * delegate to the span versions.
 */
#include "engine/crypto/cipher_stream.h"

#include <climits>
#include <utility>

#include <openssl/evp.h>
#include <openssl/provider.h>

#include "engine/crypto/crypto_error.h"

namespace bassline::crypto {
namespace {

EVP_CIPHER* FetchOrNull(const char* name) { return EVP_CIPHER_fetch(nullptr, name, nullptr); }

const EVP_CIPHER* FetchAes256Cbc() {
    // Fetched once, on first use, and kept for the whole run. A failed fetch is remembered as
    // null, so later calls throw too.
    static EVP_CIPHER* cipher = FetchOrNull("AES-256-CBC");
    if (!cipher) ThrowOpenSslError("AES-256-CBC is not available from OpenSSL");
    return cipher;
}

// Two-key TripleDES lives in OpenSSL 3's default provider; builds that moved it to the legacy
// provider get that one loaded, keeping the default provider as a fallback.
const EVP_CIPHER* FetchDesEde() {
    static EVP_CIPHER* cipher = [] {
        EVP_CIPHER* found = FetchOrNull("DES-EDE-ECB");
        if (!found && OSSL_PROVIDER_try_load(nullptr, "legacy", 1)) found = FetchOrNull("DES-EDE-ECB");
        return found;
    }();
    if (!cipher) ThrowOpenSslError("TripleDES (DES-EDE-ECB) is not available from OpenSSL");
    return cipher;
}

const EVP_CIPHER* Fetch(CipherAlgorithm algorithm) {
    switch (algorithm) {
        case CipherAlgorithm::Aes256Cbc: return FetchAes256Cbc();
        case CipherAlgorithm::TripleDesEde2Ecb: return FetchDesEde();
    }
    throw CryptoError("unknown cipher algorithm");
}

// OpenSSL takes lengths as int, so a larger size must be refused rather than cut short.
int ToInt(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX)) throw CryptoError("cipher input too large for one update");
    return static_cast<int>(size);
}

}  // namespace

CipherStream::CipherStream(CipherAlgorithm algorithm, CipherDirection direction, ByteSpan key, ByteSpan iv) {
    const EVP_CIPHER* cipher = Fetch(algorithm);
    const auto keyLength = static_cast<std::size_t>(EVP_CIPHER_get_key_length(cipher));
    const auto ivLength = static_cast<std::size_t>(EVP_CIPHER_get_iv_length(cipher));
    // OpenSSL receives bare pointers for the key and IV, so a short buffer would be read past its
    // end.
    if (key.size() != keyLength)
        throw CryptoError("cipher key must be " + std::to_string(keyLength) + " bytes, got " + std::to_string(key.size()));
    if (iv.size() != ivLength)
        throw CryptoError("cipher IV must be " + std::to_string(ivLength) + " bytes, got " + std::to_string(iv.size()));
    ctx_ = EVP_CIPHER_CTX_new();
    if (!ctx_) ThrowOpenSslError("cannot create a cipher context");
    const int encrypt = direction == CipherDirection::Encrypt ? 1 : 0;
    // ECB has an IV length of 0 and gets a null pointer.
    if (EVP_CipherInit_ex2(ctx_, cipher, key.data(), ivLength ? iv.data() : nullptr, encrypt, nullptr) != 1) {
        // The destructor does not run when a constructor throws, so the context is freed here.
        EVP_CIPHER_CTX_free(ctx_);
        ctx_ = nullptr;
        ThrowOpenSslError("cannot initialise the cipher");
    }
    // With padding on, whole blocks still grow: 16 bytes encrypted with AES become 32.
    EVP_CIPHER_CTX_set_padding(ctx_, 1);
    blockSize_ = static_cast<std::size_t>(EVP_CIPHER_get_block_size(cipher));
}

CipherStream::~CipherStream() { EVP_CIPHER_CTX_free(ctx_); }

// The source is left with a null context: its Update and Final throw, and its destructor frees
// nothing.
CipherStream::CipherStream(CipherStream&& other) noexcept
    : ctx_(std::exchange(other.ctx_, nullptr)), blockSize_(other.blockSize_), finished_(other.finished_) {}

CipherStream& CipherStream::operator=(CipherStream&& other) noexcept {
    // Without this test, a self-move would free the context it is about to keep.
    if (this != &other) {
        EVP_CIPHER_CTX_free(ctx_);
        ctx_ = std::exchange(other.ctx_, nullptr);
        blockSize_ = other.blockSize_;
        finished_ = other.finished_;
    }
    return *this;
}

std::size_t CipherStream::Update(ByteSpan in, std::span<std::uint8_t> out) {
    if (!ctx_ || finished_) throw CryptoError("cipher stream already finished");
    // The extra block is for bytes held back from earlier calls. With AES, 15 held bytes plus 17
    // new ones can yield 32, within the 33 required.
    if (out.size() < in.size() + blockSize_) throw CryptoError("cipher output buffer too small");
    if (in.empty()) return 0;
    int written = 0;
    if (EVP_CipherUpdate(ctx_, out.data(), &written, in.data(), ToInt(in.size())) != 1)
        ThrowOpenSslError("cipher update failed");
    return static_cast<std::size_t>(written);
}

std::size_t CipherStream::Final(std::span<std::uint8_t> out) {
    if (!ctx_ || finished_) throw CryptoError("cipher stream already finished");
    if (out.size() < blockSize_) throw CryptoError("cipher output buffer too small");
    // Set before the call, so a Final that fails cannot be tried again.
    finished_ = true;
    int written = 0;
    if (EVP_CipherFinal_ex(ctx_, out.data(), &written) != 1)
        ThrowOpenSslError("cipher final block failed (damaged cipher text or wrong key)");
    return static_cast<std::size_t>(written);
}

Bytes CipherStream::Update(ByteSpan in) {
    Bytes out(in.size() + blockSize_);
    // The buffer starts at the largest possible size and shrinks to the count actually written.
    out.resize(Update(in, out));
    return out;
}

Bytes CipherStream::Final() {
    Bytes out(blockSize_);
    out.resize(Final(std::span<std::uint8_t>(out)));
    return out;
}

}  // namespace bassline::crypto
