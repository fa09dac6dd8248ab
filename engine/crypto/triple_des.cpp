/*
 * Runs one whole message through a CipherStream; the two public functions differ only in the
 * direction they hand to the shared helper.
 */
#include "engine/crypto/triple_des.h"

#include "engine/crypto/cipher_stream.h"

namespace bassline::crypto {
namespace {

Bytes Run(CipherDirection direction, ByteSpan key, ByteSpan data) {
    CipherStream stream(CipherAlgorithm::TripleDesEde2Ecb, direction, key);
    Bytes out = stream.Update(data);
    // Final's bytes are the tail of the message, so they must be added after those of Update.
    const Bytes last = stream.Final();
    out.insert(out.end(), last.begin(), last.end());
    return out;
}

}  // namespace

Bytes TripleDesEcbEncrypt(ByteSpan key, ByteSpan plain) { return Run(CipherDirection::Encrypt, key, plain); }

Bytes TripleDesEcbDecrypt(ByteSpan key, ByteSpan cipher) { return Run(CipherDirection::Decrypt, key, cipher); }

}  // namespace bassline::crypto
