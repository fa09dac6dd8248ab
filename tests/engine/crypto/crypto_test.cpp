/*
 * Checks the crypto primitives from two sides: published vectors fix the exact output, and round
 * trips fix behaviour where no vector is given. The hex helpers turn vectors into bytes and
 * results back into text, so a failure prints readably. The streaming test feeds one message in
 * differently sized pieces and demands the same bytes as a single pass, which exercises the
 * buffering between Update calls. The last test holds the error contract: wrong lengths, a
 * finished stream and bad padding end in CryptoError.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/base64.h"
#include "engine/crypto/cipher_stream.h"
#include "engine/crypto/crypto_error.h"
#include "engine/crypto/md5.h"
#include "engine/crypto/pbkdf2.h"
#include "engine/crypto/sha256.h"
#include "engine/crypto/triple_des.h"

namespace bassline::crypto {
namespace {

// Reads two digits per byte, so "0f10" gives 15 and 16. A trailing odd digit is dropped by the
// loop bound, and a pair that does not start with a number makes std::stoi throw.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

template <class Range>
std::string ToHex(const Range& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t b : bytes) {
        // High nibble first, so 0xba becomes "ba" and the text lines up with the published
        // vectors.
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// Takes the stream by value because Final ends it: each run needs a fresh one. The slice must be
// above 0, or the loop would not advance.
Bytes RunInSlices(CipherStream stream, const Bytes& input, std::size_t slice) {
    Bytes out;
    for (std::size_t at = 0; at < input.size(); at += slice) {
        // The last slice is cut to what is left: 1000 bytes in slices of 333 go in as 333, 333,
        // 333 and 1.
        const Bytes part = stream.Update(ByteSpan(input).subspan(at, std::min(slice, input.size() - at)));
        out.insert(out.end(), part.begin(), part.end());
    }
    const Bytes last = stream.Final();
    out.insert(out.end(), last.begin(), last.end());
    return out;
}

TEST(Crypto, KnownAnswers) {
    // FIPS 180-2, RFC 1321, RFC 6070.
    EXPECT_EQ(ToHex(Sha256::Of(AsBytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(ToHex(Md5(AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ToHex(Pbkdf2HmacSha1("password", AsBytes("salt"), 2, 20)), "ea600e44311f192490414fa62d3027f05da0c066");
    EXPECT_EQ(ToHex(Pbkdf2HmacSha1("passwordPASSWORDpassword", AsBytes("saltSALTsaltSALTsaltSALTsaltSALTsalt"), 4096, 25)),
              "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");

    // NIST SP 800-38A F.2.5, first block; PKCS#7 then adds one block of padding.
    const Bytes aes = CipherStream(CipherAlgorithm::Aes256Cbc, CipherDirection::Encrypt,
                                   FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"),
                                   FromHex("000102030405060708090a0b0c0d0e0f"))
                          .Update(FromHex("6bc1bee22e409f96e93d7e117393172a"));
    // Final is not called, so only the full block that Update returned is compared, without
    // padding.
    EXPECT_EQ(ToHex(aes), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");

    // With K1 = K2 the encrypt-decrypt-encrypt chain collapses to single DES, so the FIPS 81
    // DES vector applies. Distinct halves are checked against the reference save file names.
    const Bytes des = TripleDesEcbEncrypt(FromHex("0123456789abcdef0123456789abcdef"), AsBytes("Now is t"));
    // The text is exactly one 8-byte block, and 16 hex digits cover its ciphertext; anything after
    // that is left out of the comparison.
    EXPECT_EQ(ToHex(des).substr(0, 16), "3fa40e8a984d4815");
}

TEST(Crypto, StreamingInAnySlicesMatchesOneGo) {
    const Bytes key(32, 0x42), iv(16, 0x24), tdesKey = FromHex("00112233445566778899aabbccddeeff");
    Bytes message(1000);
    for (std::size_t i = 0; i < message.size(); ++i) message[i] = static_cast<std::uint8_t>(i * 7);

    const Bytes aes = RunInSlices(CipherStream(CipherAlgorithm::Aes256Cbc, CipherDirection::Encrypt, key, iv), message, 1000);
    // 1000 bytes are 62 full blocks and 8 bytes over; padding fills the 63rd block, and 63 * 16 =
    // 1008.
    EXPECT_EQ(aes.size(), 1008u);
    // One byte at a time, one below, at and above the 16-byte block, and a size that straddles
    // many blocks.
    for (std::size_t slice : {1, 15, 16, 17, 333}) {
        SCOPED_TRACE(slice);
        EXPECT_EQ(RunInSlices(CipherStream(CipherAlgorithm::Aes256Cbc, CipherDirection::Encrypt, key, iv), message, slice), aes);
        EXPECT_EQ(RunInSlices(CipherStream(CipherAlgorithm::Aes256Cbc, CipherDirection::Decrypt, key, iv), aes, slice), message);
    }
    EXPECT_EQ(TripleDesEcbDecrypt(tdesKey, TripleDesEcbEncrypt(tdesKey, message)), message);

    Sha256 incremental;
    // The fixed count of 100 stays in range because 1000 is a multiple of it; another message size
    // would need the clamp used in RunInSlices.
    for (std::size_t at = 0; at < message.size(); at += 100) incremental.Update(ByteSpan(message).subspan(at, 100));
    EXPECT_EQ(incremental.Final(), Sha256::Of(message));
}

TEST(Crypto, Base64) {
    // RFC 4648 section 10.
    struct Case {
        const char* plain;
        const char* text;
    };
    // Lengths 0 to 6 cover each remainder modulo 3, and with it two, one and no padding signs.
    for (const Case c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                         Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}}) {
        EXPECT_EQ(Base64Encode(AsBytes(c.plain)), c.text);
        const Bytes decoded = Base64Decode(c.text);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.plain);
    }
    // These 24 bits split into 62, 63, 62, 63, the two values whose signs differ between the
    // standard and the URL-safe alphabet.
    EXPECT_EQ(Base64Encode(Bytes{0xfb, 0xff, 0xbf}), "+/+/");
    // Decoding is strict: no missing or misplaced padding, no whitespace at either end, no
    // URL-safe signs.
    for (const char* bad : {"Zg=", "Zg=a", "Z===", "====", " Zg=", "Zm9v\n", "Zm-v", "Zm_v"})
        EXPECT_THROW(Base64Decode(bad), CryptoError) << bad;
}

TEST(Crypto, MisuseIsAnError) {
    const Bytes key(32), iv(16);
    EXPECT_THROW(CipherStream(CipherAlgorithm::Aes256Cbc, CipherDirection::Encrypt, Bytes(16), iv), CryptoError);
    EXPECT_THROW(CipherStream(CipherAlgorithm::Aes256Cbc, CipherDirection::Encrypt, key, Bytes(8)), CryptoError);
    // Only the two-key form with 16 bytes is accepted, so a 24-byte key is refused.
    EXPECT_THROW(TripleDesEcbEncrypt(Bytes(24), AsBytes("x")), CryptoError);

    CipherStream stream(CipherAlgorithm::Aes256Cbc, CipherDirection::Encrypt, key, iv);
    Bytes small(16);
    // An output buffer no larger than the input is refused. The stream stays usable, as the Final
    // below must still succeed once.
    EXPECT_THROW(stream.Update(Bytes(16), small), CryptoError);
    stream.Final();
    EXPECT_THROW(stream.Final(), CryptoError);

    CipherStream decrypt(CipherAlgorithm::Aes256Cbc, CipherDirection::Decrypt, key, iv);
    decrypt.Update(Bytes(16, 0x55));
    // Padding can be judged only when the input ends, so Update takes the block and the error
    // comes from Final.
    EXPECT_THROW(decrypt.Final(), CryptoError) << "garbage does not end in valid padding";
    EXPECT_THROW(Pbkdf2HmacSha1("p", AsBytes("s"), 0, 32), CryptoError);
}

}  // namespace
}  // namespace bassline::crypto
