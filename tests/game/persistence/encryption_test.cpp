/*
 * Checks the encrypted container that holds a save: a 16-byte IV, a 16-byte salt, then an
 * AES-256-CBC body. The body's record is an 8-byte length, an 8-byte tag, the payload and its
 * SHA-256 digest. Tests seal a payload with EncryptFile, then change, cut or replace the container
 * and look at how DecryptFile fails. Records that EncryptFile wouldn't write are built by
 * CraftContainer, which must follow the same layout and key derivation.
 */
#include "game/persistence/encryption.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/crypto/cipher_stream.h"
#include "engine/crypto/crypto_error.h"
#include "engine/crypto/pbkdf2.h"
#include "engine/crypto/random_bytes.h"
#include "engine/crypto/sha256.h"
#include "game/persistence/crypto_help_exception.h"
#include "save_test_files.h"
#include "support/scratch_dir.h"

namespace bassline {
namespace {

using test::kTestPassPhrase;
using test::PatternBytes;
using test::ReadBytes;
using test::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// The three paths are the stages of one round trip, plain to sealed to opened. All lie in the
// scratch directory, so a test can list that directory to find leftovers.
class EncryptionTest : public ::testing::Test {
protected:
    test::ScratchDir dir;
    const std::filesystem::path plain = dir / "plain";
    const std::filesystem::path sealed = dir / "sealed";
    const std::filesystem::path opened = dir / "opened";

    // Overwrites both the plain file and the container, so a test can seal several times in a row.
    void Seal(const Bytes& payload) {
        WriteBytes(plain, payload);
        Encryption::EncryptFile(plain, sealed, kTestPassPhrase);
    }

    // The container's message if opening fails its checks, nullopt if it opens. Other errors
    // propagate.
    std::optional<std::string> OpenFailure(std::string_view passPhrase = kTestPassPhrase) {
        try {
            Encryption::DecryptFile(sealed, opened, passPhrase);
            return std::nullopt;
        } catch (const CryptoHelpException& error) {
            return error.what();
        }
    }
};

// A container written by hand, so that records the writer never produces can be tried.
Bytes CraftContainer(std::int64_t declaredLength, const Bytes& payload, const Bytes& digest) {
    const Bytes iv = crypto::RandomBytes(16);
    const Bytes salt = crypto::RandomBytes(16);
    Bytes record;
    // The length is stored low byte first. The cast to unsigned makes the shifts plain bit moves
    // for negative values too: -1 becomes eight bytes of 0xFF.
    for (int i = 0; i < 8; ++i) record.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(declaredLength) >> (8 * i)));
    // Read low byte first, these eight bytes are the 64-bit value 0xFC010203040506CF.
    for (std::uint8_t tagByte : {0xCF, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0xFC}) record.push_back(tagByte);
    record.insert(record.end(), payload.begin(), payload.end());
    record.insert(record.end(), digest.begin(), digest.end());

    // Iteration count and key size must equal those DecryptFile uses. Otherwise every crafted
    // container would be refused for its key, and the well-formed case in RecordChecks would fail.
    const Bytes key = crypto::Pbkdf2HmacSha1(kTestPassPhrase, salt, 1000, 32);
    crypto::CipherStream cipher(crypto::CipherAlgorithm::Aes256Cbc, crypto::CipherDirection::Encrypt, key, iv);
    Bytes container = iv;
    container.insert(container.end(), salt.begin(), salt.end());
    // Update must come before Final, which pads and returns the last block. Both parts belong in
    // the container, in this order.
    const Bytes body = cipher.Update(record);
    const Bytes last = cipher.Final();
    container.insert(container.end(), body.begin(), body.end());
    container.insert(container.end(), last.begin(), last.end());
    return container;
}

Bytes Sha256Of(const Bytes& data) {
    const auto digest = crypto::Sha256::Of(data);
    return {digest.begin(), digest.end()};
}

TEST_F(EncryptionTest, ContainerSizeFollowsPayloadAndRoundTrips) {
    struct Case {
        std::size_t payload;
        std::uintmax_t container;
    };
    // 32 bytes of IV and salt, then 16 + L + 32 bytes of record padded to the next whole block.
    for (const Case c : {Case{0, 96}, Case{4, 96}, Case{15, 96}, Case{16, 112}, Case{17, 112},
                         Case{131072, 131168}, Case{131073, 131168}, Case{262149, 262240}}) {
        SCOPED_TRACE("payload of " + std::to_string(c.payload) + " bytes");
        // Padding always adds at least one byte, so a record that already fills its blocks grows
        // by a whole one. With 15 bytes the record is 63, padded to 64, plus 32 makes 96. With 16
        // it is 64, padded to 80, which makes 112.
        const Bytes payload = PatternBytes(c.payload);
        Seal(payload);
        EXPECT_EQ(std::filesystem::file_size(sealed), c.container);
        Encryption::DecryptFile(sealed, opened, kTestPassPhrase);
        EXPECT_EQ(ReadBytes(opened), payload);
    }
}

TEST_F(EncryptionTest, EveryWriteDrawsNewIvAndSalt) {
    const Bytes payload = PatternBytes(40);
    Seal(payload);
    const Bytes first = ReadBytes(sealed);
    Seal(payload);
    const Bytes second = ReadBytes(sealed);

    ASSERT_EQ(first.size(), second.size());
    EXPECT_NE(Bytes(first.begin(), first.begin() + 16), Bytes(second.begin(), second.begin() + 16)) << "IV";
    EXPECT_NE(Bytes(first.begin() + 16, first.begin() + 32), Bytes(second.begin() + 16, second.begin() + 32)) << "salt";
    EXPECT_NE(Bytes(first.begin() + 32, first.end()), Bytes(second.begin() + 32, second.end())) << "cipher text";
    // IV and salt travel inside the container, so the older one still opens after the newer was
    // written.
    for (const Bytes& container : {first, second}) {
        WriteBytes(sealed, container);
        Encryption::DecryptFile(sealed, opened, kTestPassPhrase);
        EXPECT_EQ(ReadBytes(opened), payload);
    }
}

TEST_F(EncryptionTest, WrongPassPhraseIsFileDestroyedWithEmptyOutput) {
    Seal(PatternBytes(4));
    EXPECT_EQ(OpenFailure("Ex4mple-Pass-Phrase-For-Tests-Only-012345679"), "File destroyed");
    ASSERT_TRUE(std::filesystem::exists(opened));
    // A wrong key already spoils the length and tag at the start of the record, so the failure
    // comes after the output is created but before any payload is written to it.
    EXPECT_EQ(std::filesystem::file_size(opened), 0u);
}

TEST_F(EncryptionTest, DamagedContainersAreRefused) {
    // A 4-byte payload: cipher blocks at 32 (length, tag), 48 (payload, digest), 64 (digest),
    // 80 (digest end, padding).
    struct Case {
        const char* what;
        std::size_t offset;
        bool containerMessage;  // "File destroyed" for sure, else any error (the padding check may come first)
    };
    // In CBC a changed cipher byte garbles its own block and flips the same bit in the next one.
    // The IV acts on the first block the same way: offset 3 turns the length 4 into 4 + 2^24.
    // Offset 79 flips a bit in the very last padding byte, and a changed salt gives another key.
    const Case cases[] = {
        {"IV", 3, true},
        {"salt", 20, true},
        {"length and tag block", 40, true},
        {"payload block", 49, true},
        {"block before the padding", 79, false},
        {"padding block", 90, false},
        {"last byte", 95, false},
    };
    const Bytes payload = {0x0C, 0x00, 0x00, 0x00};
    Seal(payload);
    const Bytes good = ReadBytes(sealed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes damaged = good;
        // Flipping one bit guarantees that the byte really differs, whatever random value it had.
        damaged.at(c.offset) ^= 0x01;
        WriteBytes(sealed, damaged);
        if (c.containerMessage) {
            EXPECT_EQ(OpenFailure(), "File destroyed");
        } else {
            EXPECT_THROW(Encryption::DecryptFile(sealed, opened, kTestPassPhrase), std::runtime_error);
        }
    }
}

TEST_F(EncryptionTest, DigestFailureLeavesTheDecryptedPayload) {
    const Bytes payload = PatternBytes(40);
    // Length and tag are right and only the digest is wrong, so the failure comes at the last
    // check, when the payload is already in the output file. A caller must therefore not use the
    // output after an exception.
    const Bytes container = CraftContainer(40, payload, Bytes(32, 0xAB));
    WriteBytes(sealed, container);
    EXPECT_EQ(OpenFailure(), "File destroyed");
    EXPECT_EQ(ReadBytes(opened), payload);
}

TEST_F(EncryptionTest, TruncatedContainersAreRefused) {
    Seal(PatternBytes(17));  // 112 bytes
    const Bytes good = ReadBytes(sealed);
    // The cuts fall inside the IV and salt, right after them, inside a block and on block borders.
    // At 96 the cipher text is still whole blocks, but the 65-byte record has lost its last digest
    // byte.
    for (std::size_t keep : {0, 20, 32, 40, 48, 64, 96, 111}) {
        SCOPED_TRACE("first " + std::to_string(keep) + " bytes kept");
        WriteBytes(sealed, Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep)));
        EXPECT_THROW(Encryption::DecryptFile(sealed, opened, kTestPassPhrase), std::runtime_error);
    }
}

TEST_F(EncryptionTest, RecordChecks) {
    struct Case {
        const char* what;
        std::int64_t declaredLength;
        Bytes payload;
        Bytes digest;
        std::optional<std::string> failure;
    };
    const Bytes four = {1, 2, 3, 4};
    const Bytes digest = Sha256Of(four);
    // With length 10, six digest bytes are taken as payload and only 26 remain for the digest. The
    // negative length comes with the digest of empty data, so the digest check passes and the size
    // check has to catch it.
    const Case cases[] = {
        {"well formed", 4, four, digest, std::nullopt},
        {"wrong digest", 4, four, Sha256Of({1, 2, 3, 5}), "File destroyed"},
        {"digest cut short", 4, four, Bytes(digest.begin(), digest.end() - 1), "File destroyed"},
        {"length beyond the data", 10, four, digest, "File destroyed"},
        {"huge length", std::int64_t{1} << 40, four, digest, "File destroyed"},
        {"negative length", -1, {}, Sha256Of({}), "File size mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(sealed, CraftContainer(c.declaredLength, c.payload, c.digest));
        EXPECT_EQ(OpenFailure(), c.failure);
    }
}

TEST_F(EncryptionTest, ReplacesTheOutputOnlyWhenComplete) {
    Seal({7, 0, 0, 0});
    const Bytes before = ReadBytes(sealed);

    // The kernel reports a size of 0 for this file but delivers text: the write fails midway.
    EXPECT_THROW(Encryption::EncryptFile("/proc/self/status", sealed, kTestPassPhrase), std::runtime_error);
    // The old container must be unchanged byte for byte, since a failed save must not cost the
    // player the previous one.
    EXPECT_EQ(ReadBytes(sealed), before);
    EXPECT_THROW(Encryption::EncryptFile(dir / "missing", sealed, kTestPassPhrase), std::system_error);
    EXPECT_EQ(ReadBytes(sealed), before);

    Seal({8, 0, 0, 0});
    Encryption::DecryptFile(sealed, opened, kTestPassPhrase);
    EXPECT_EQ(ReadBytes(opened), (Bytes{8, 0, 0, 0}));
    // After two failed writes and a good one, only the three known files may be left, so no
    // temporary file stays behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path() == plain || entry.path() == sealed || entry.path() == opened) << entry.path();
}

TEST_F(EncryptionTest, MissingContainerIsAnIoError) {
    // A missing file must be distinguishable from a damaged one, which is reported as "File
    // destroyed" instead.
    EXPECT_THROW(Encryption::DecryptFile(dir / "missing", opened, kTestPassPhrase), std::system_error);
}

}  // namespace
}  // namespace bassline
