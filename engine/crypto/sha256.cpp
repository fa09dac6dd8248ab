/*
 * Computes SHA-256 over data fed in pieces, or in one call with Of. The object owns an OpenSSL
 * context, and Final may be called once, after which Update and Final throw.
 */
#include "engine/crypto/sha256.h"

#include <openssl/evp.h>

#include "engine/crypto/crypto_error.h"

namespace bassline::crypto {

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
    if (!ctx_) ThrowOpenSslError("cannot create a SHA-256 context");
    if (EVP_DigestInit_ex2(ctx_, EVP_sha256(), nullptr) != 1) {
        // A throwing constructor skips the destructor, so the context is freed by hand.
        EVP_MD_CTX_free(ctx_);
        ThrowOpenSslError("cannot initialise SHA-256");
    }
}

Sha256::~Sha256() { EVP_MD_CTX_free(ctx_); }

void Sha256::Update(ByteSpan data) {
    if (finished_) throw CryptoError("SHA-256 already finished");
    if (!data.empty() && EVP_DigestUpdate(ctx_, data.data(), data.size()) != 1)
        ThrowOpenSslError("SHA-256 update failed");
}

Sha256::Digest Sha256::Final() {
    if (finished_) throw CryptoError("SHA-256 already finished");
    // Set before finishing, so even a failed Final closes the object.
    finished_ = true;
    Digest digest{};
    if (EVP_DigestFinal_ex(ctx_, digest.data(), nullptr) != 1) ThrowOpenSslError("SHA-256 final failed");
    return digest;
}

Sha256::Digest Sha256::Of(ByteSpan data) {
    Sha256 hash;
    hash.Update(data);
    return hash.Final();
}

}  // namespace bassline::crypto
