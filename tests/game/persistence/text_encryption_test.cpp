/*
 * Pins the file names that TextEncryption derives from asset names: the name is encrypted under
 * the pass phrase, written as Base64 and stripped of characters that RemoveNonAlphanumericChars
 * rejects. A changed result would leave existing saves under names that are no longer looked up,
 * so the expected values are literal.
 */
#include "game/persistence/text_encryption.h"

#include <gtest/gtest.h>

#include "engine/crypto/crypto_error.h"
#include "save_test_files.h"

namespace bassline {
namespace {

using test::kTestPassPhrase;

TEST(TextEncryption, FileNamesMatchTheReferenceImplementation) {
    // Expected names come from tests/game/persistence/save_format_reference.py.
    struct Case {
        const char* name;
        const char* fileName;
        const char* removed;  // what the Base64 text held that the file name drops
    };
    // The cipher works in 8-byte blocks and always pads. Money (5 bytes) fills one block, 12
    // Base64 characters with one "=", so 11 remain. MoneyResource100 (16 bytes) grows to 24, which
    // Base64 writes as 32 characters without "=", so nothing need be dropped.
    const Case cases[] = {
        {"Money", "I2X79nZ92n8", "="},
        {"Resource", "GHujnZqW5HjIFwHRX9FNoi", "=="},
        {"LevelProgress", "7UlJzuvvwThy1FbeDtvbQ", "+ =="},
        {"Resource3", "GHltkDpV4YYBSGPw2njFw", "/ =="},
        {"caf\xc3\xa9", "xNeLX43kwL0", "="},
        {"MoneyResource100", "08eec0ZZJAwQ2GXwhtPYwKITsJdWshiT", "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " (drops " + c.removed + ")");
        EXPECT_EQ(TextEncryption::Encrypt(c.name, kTestPassPhrase), c.fileName);
    }
}

TEST(TextEncryption, NamesDependOnNameAndPassPhrase) {
    const std::string resource = TextEncryption::Encrypt("Resource", kTestPassPhrase);
    EXPECT_EQ(TextEncryption::Encrypt("Resource", kTestPassPhrase), resource);
    EXPECT_NE(TextEncryption::Encrypt("Resource ", kTestPassPhrase), resource);
    EXPECT_NE(TextEncryption::Encrypt("Resource", "another pass phrase"), resource);
}

TEST(TextEncryption, DecryptInvertsEncryptWhenNothingWasRemoved) {
    EXPECT_EQ(TextEncryption::Decrypt("08eec0ZZJAwQ2GXwhtPYwKITsJdWshiT", kTestPassPhrase), "MoneyResource100");
    // The Base64 text of "Resource" before its padding was dropped.
    EXPECT_EQ(TextEncryption::Decrypt("GHtjkOdG6LfDQsVTN7EUwj==", kTestPassPhrase), "Resource");
    // Without its "==" the text has 22 characters, not a multiple of four, so a shortened file
    // name cannot be turned back into the asset name.
    EXPECT_THROW(TextEncryption::Decrypt("GHujnZqW5HjIFwHRX9FNoi", kTestPassPhrase), crypto::CryptoError);
    EXPECT_THROW(TextEncryption::Decrypt("GHtjkOdG6LfDQsVTN7EUwj==", "another pass phrase"), crypto::CryptoError);
}

TEST(TextEncryption, RemoveNonAlphanumericChars) {
    struct Case {
        const char* in;
        const char* out;
    };
    // "-" and "_" are kept although they are not alphanumeric, and both UTF-8 bytes of the
    // accented letter are dropped.
    for (const Case c : {Case{"a+b/c=d==", "abcd"}, Case{"Az09-_", "Az09-_"}, Case{"x.y z\t!", "xyz"},
                         Case{"caf\xc3\xa9", "caf"}, Case{"", ""}}) {
        EXPECT_EQ(TextEncryption::RemoveNonAlphanumericChars(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace bassline
