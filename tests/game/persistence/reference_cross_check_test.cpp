// Checks the save container and the file names against save_format_reference.py, an
// independent implementation on python3-cryptography (installed by scripts/install-deps, so a
// missing module fails here rather than skipping).
#include <gtest/gtest.h>

#include <sstream>

#include "game/persistence/encryption.h"
#include "game/persistence/text_encryption.h"
#include "save_test_files.h"
#include "support/run_process.h"
#include "support/scratch_dir.h"

namespace bassline {
namespace {

using test::kTestPassPhrase;
using test::PatternBytes;
using test::ReadBytes;
using test::WriteBytes;

const std::string kScript = BASSLINE_SOURCE_DIR "/tests/game/persistence/save_format_reference.py";
// Sizes at the edges of the 16-byte cipher blocks: nothing at all, the four bytes of one integer
// record, one byte past a block, 8192 whole blocks (131072 bytes) and one byte more.
const std::size_t kSizes[] = {0, 4, 17, 131072, 131073};

// Takes the arguments by value so that the interpreter and the script can go in front: "filename",
// "Money" becomes python3, the script, filename, Money. The pass phrase goes through the
// environment, not the command line.
test::ProcessResult Reference(std::vector<std::string> args) {
    args.insert(args.begin(), {"python3", kScript});
    return test::RunProcess(args, {{"BASSLINE_SAVE_PASSPHRASE", std::string(kTestPassPhrase)}});
}

// A macro, so that a failure is reported at the calling test's line. It only records the failure;
// a caller that needs the output files must check exitCode itself.
#define EXPECT_REFERENCE_OK(result) \
    EXPECT_EQ((result).exitCode, 0) << "python3 " << kScript << " failed:\n" << (result).err

TEST(ReferenceCrossCheck, OpensContainersTheReferenceWrote) {
    test::ScratchDir dir;
    for (std::size_t size : kSizes) {
        SCOPED_TRACE("payload of " + std::to_string(size) + " bytes");
        const auto payload = PatternBytes(size);
        WriteBytes(dir / "plain", payload);
        const auto result = Reference({"encrypt", (dir / "plain").string(), (dir / "sealed").string()});
        EXPECT_REFERENCE_OK(result);
        // The file names are the same for every size, so going on after a failed run could open
        // the container left by the previous size.
        if (result.exitCode != 0) return;
        Encryption::DecryptFile(dir / "sealed", dir / "opened", kTestPassPhrase);
        EXPECT_EQ(ReadBytes(dir / "opened"), payload);
    }
}

// The opposite direction. A round trip through Encryption alone would not notice a departure from
// the format that both of its halves share.
TEST(ReferenceCrossCheck, ReferenceOpensContainersWrittenHere) {
    test::ScratchDir dir;
    for (std::size_t size : kSizes) {
        SCOPED_TRACE("payload of " + std::to_string(size) + " bytes");
        const auto payload = PatternBytes(size);
        WriteBytes(dir / "plain", payload);
        Encryption::EncryptFile(dir / "plain", dir / "sealed", kTestPassPhrase);
        const auto result = Reference({"decrypt", (dir / "sealed").string(), (dir / "opened").string()});
        EXPECT_REFERENCE_OK(result);
        if (result.exitCode != 0) return;
        EXPECT_EQ(ReadBytes(dir / "opened"), payload);
    }
}

TEST(ReferenceCrossCheck, SameFileNames) {
    const std::vector<std::string> names = {"Resource", "LevelProgress", "Resource3", "Money",
                                            "caf\xc3\xa9", "MoneyResource100", "A name with spaces and more than 24 bytes"};
    std::vector<std::string> args = {"filename"};
    args.insert(args.end(), names.begin(), names.end());
    // One run answers for the whole list, so names and output lines are paired by position. A
    // missing line ends the test, since later pairs would be meaningless.
    const auto result = Reference(args);
    EXPECT_REFERENCE_OK(result);
    std::istringstream lines(result.out);
    for (const std::string& name : names) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << "no file name for " << name;
        EXPECT_EQ(TextEncryption::Encrypt(name, kTestPassPhrase), line) << name;
    }
}

}  // namespace
}  // namespace bassline
