/*
 * Runs the built bassline-save program as a child process and checks its exit codes, its output
 * and the files it leaves. Containers are mostly sealed in this process by Encryption, so the tool
 * is tested against the library and not just against itself. Runs go through the fixture's Run,
 * which sets or removes the pass phrase variable, and files live in the fixture's scratch
 * directory, new for each test. The tool exits with 0 when done, 1 when the work failed and 2 on
 * wrong usage.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/persistence/encryption.h"
#include "game/persistence/text_encryption.h"
#include "support/fifo_reader.h"
#include "support/file_bytes.h"
#include "support/run_process.h"
#include "support/scratch_dir.h"

namespace bassline {
namespace {

const std::string kTool = BASSLINE_BINARY_DIR "/tools/bassline-save/bassline-save";
const std::string kPassPhrase = "Tool-Test-Pass-Phrase-0123456789-abcdefghijk";
const std::string kOtherPassPhrase = "Another-Pass-Phrase-0123456789-abcdefghijklm";

class BasslineSaveTest : public ::testing::Test {
protected:
    test::ScratchDir dir;

    // Runs the tool with the pass phrase in the environment, or with none there (settings only).
    test::ProcessResult Run(std::vector<std::string> args, std::optional<std::string> passPhrase = kPassPhrase) {
        args.insert(args.begin(), kTool);
        // With nullopt the variable is removed from the child, so one set in the developer's shell
        // cannot decide a test.
        auto result = test::RunProcess(args, {{"BASSLINE_SAVE_PASSPHRASE", passPhrase}});
        // Checked on both streams of each run, failed ones included, since an error message could
        // leak the phrase as well.
        EXPECT_EQ(result.out.find(kPassPhrase), std::string::npos) << "pass phrase printed";
        EXPECT_EQ(result.err.find(kPassPhrase), std::string::npos) << "pass phrase printed";
        return result;
    }

    // Returns the path of the container. The file names are fixed, so a further call in the same
    // test replaces the earlier container.
    std::string Seal(const std::vector<std::uint8_t>& payload) {
        test::WriteBytes(dir / "plain", payload);
        Encryption::EncryptFile(dir / "plain", dir / "sealed", kPassPhrase);
        return (dir / "sealed").string();
    }
};

TEST_F(BasslineSaveTest, ShowPrintsTheRecordAsLittleEndianInt32) {
    struct Case {
        std::vector<std::uint8_t> record;
        const char* printed;
    };
    // Bytes 01 02 00 00 give 1 + 2 * 256 = 513, which a big-endian reading would not. FE FF FF FF
    // must come out signed, as -2, and the last case is the largest int32.
    for (const Case& c : {Case{{12, 0, 0, 0}, "12\n"}, Case{{0x01, 0x02, 0x00, 0x00}, "513\n"},
                          Case{{0xFE, 0xFF, 0xFF, 0xFF}, "-2\n"}, Case{{0xFF, 0xFF, 0xFF, 0x7F}, "2147483647\n"}}) {
        const auto result = Run({"show", Seal(c.record)});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.printed);
    }
    // Three bytes make a valid container, so decryption succeeds and it is the length check in
    // show that fails.
    const auto wrongSize = Run({"show", Seal({1, 2, 3})});
    EXPECT_NE(wrongSize.exitCode, 0);
    EXPECT_NE(wrongSize.err.find("4-byte"), std::string::npos) << wrongSize.err;
}

TEST_F(BasslineSaveTest, DamagedContainerFailsWithTheContainerMessage) {
    Seal({12, 0, 0, 0});
    auto bytes = test::ReadBytes(dir / "sealed");
    // One flipped bit leaves the length unchanged, so only the content can give the damage away.
    bytes[50] ^= 0x10;  // inside the payload's cipher block
    test::WriteBytes(dir / "sealed", bytes);
    const std::string out = (dir / "out").string();

    for (const auto& args : {std::vector<std::string>{"show", (dir / "sealed").string()},
                             std::vector<std::string>{"decrypt", (dir / "sealed").string(), out}}) {
        SCOPED_TRACE(args[0]);
        const auto result = Run(args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("File destroyed"), std::string::npos) << result.err;
        // Show decrypts into memory before it prints, so a failed check leaves standard output
        // empty.
        EXPECT_EQ(result.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(out)) << "a failed decrypt leaves no output behind";

    // An OUT that was there before the failed decrypt is left as it was.
    test::WriteBytes(out, {1, 2, 3});
    // The tool opens OUT for writing only after Decrypt has returned, so the throw comes before
    // OUT is touched.
    EXPECT_EQ(Run({"decrypt", (dir / "sealed").string(), out}).exitCode, 1);
    EXPECT_EQ(test::ReadBytes(out), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists(out + ".partial"));
}

TEST_F(BasslineSaveTest, PassPhraseComesFromTheEnvironmentElseTheSettings) {
    // The phrase has no quote or backslash, so it can go into the JSON unescaped. The temporary
    // stream closes at the end of the statement, so the file is complete before the tool reads it.
    std::ofstream(dir / "settings.json") << R"({"savePassPhrase": ")" << kPassPhrase << R"("})";
    const std::string sealed = Seal({5, 0, 0, 0});
    const std::string content = dir.path().string();

    EXPECT_EQ(Run({"--content", content, "show", sealed}, std::nullopt).out, "5\n");
    // The settings hold the right phrase and the environment a wrong one, so the failure shows
    // that the environment wins. The option also comes after the command here, as main accepts it
    // at any position.
    const auto overridden = Run({"show", sealed, "--content", content}, kOtherPassPhrase);
    EXPECT_EQ(overridden.exitCode, 1);
    EXPECT_NE(overridden.err.find("File destroyed"), std::string::npos) << overridden.err;

    // With neither source present, the error has to name the variable the user can set.
    const auto none = Run({"--content", (dir / "nowhere").string(), "show", sealed}, std::nullopt);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("BASSLINE_SAVE_PASSPHRASE"), std::string::npos) << none.err;
}

TEST_F(BasslineSaveTest, EncryptDecryptAndFileName) {
    // Nine bytes, because encrypt and decrypt take payloads of other lengths than the 4-byte
    // record show insists on.
    test::WriteBytes(dir / "plain", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const std::string plain = (dir / "plain").string(), sealed = (dir / "sealed").string(),
                      opened = (dir / "opened").string();
    EXPECT_EQ(Run({"encrypt", plain, sealed}).exitCode, 0);
    EXPECT_EQ(Run({"decrypt", sealed, opened}).exitCode, 0);
    EXPECT_EQ(test::ReadBytes(opened), test::ReadBytes(plain));

    const auto name = Run({"filename", "LevelProgress"});
    EXPECT_EQ(name.exitCode, 0);
    // Comparing with a second encryption works only while TextEncryption gives the same text for
    // the same name and phrase, which a stored file name needs too.
    EXPECT_EQ(name.out, TextEncryption::Encrypt("LevelProgress", kPassPhrase) + "\n");
}

// OUT is written where it points: through a link to the file it names (the link stays), into a
// FIFO in place (never replaced by a file).
TEST_F(BasslineSaveTest, OutIsWrittenWhereItPoints) {
    test::WriteBytes(dir / "plain", {1, 2, 3, 4});
    test::WriteBytes(dir / "target", {9});
    std::filesystem::create_symlink(dir / "target", dir / "link");
    ASSERT_EQ(Run({"encrypt", (dir / "plain").string(), (dir / "link").string()}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(dir / "link")));
    // The reader is set up before the tool runs, because opening a FIFO for writing normally waits
    // for a reader.
    test::FifoReader fifo(dir / "opened");
    // Decrypting the target itself shows that the container went through the link and replaced the
    // single byte there.
    const auto result = Run({"decrypt", (dir / "target").string(), (dir / "opened").string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // No byte of the payload is zero, so building the string from a literal keeps all four.
    EXPECT_EQ(fifo.Finish(), std::string("\x01\x02\x03\x04"));
    EXPECT_TRUE(fifo.StillAFifo());
}

TEST_F(BasslineSaveTest, UsageErrorsExitWithTwo) {
    // No command, an unknown one, too few operands and an option without its folder. Each is
    // refused before the pass phrase is loaded or a file opened, so "a" need not exist.
    for (const auto& args : {std::vector<std::string>{}, {"unknown"}, {"show"}, {"encrypt", "a"},
                             {"--content"}}) {
        EXPECT_EQ(Run(args).exitCode, 2);
    }
}

}  // namespace
}  // namespace bassline
