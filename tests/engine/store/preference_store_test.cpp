/*
 * Puts preference and state files on disk, by hand or through the code under test, and checks what
 * is read back. One preference test goes through the static PlayerPrefs calls of a running engine,
 * while the others open a PreferenceStore directly on a file in a scratch directory. The FileIo
 * tests call WriteFileAtomic on its own, once with plain success and once with a forced failure.
 */
#include "engine/store/preference_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/debug.h"
#include "engine/platform/file_io.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

TEST(PreferenceStore, ValuesLiveAcrossRestarts) {
    test::TestEngine engine{test::EngineOnly()};
    EXPECT_FALSE(PlayerPrefs::HasKey("CurrentLevel"));
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 1);
    PlayerPrefs::SetInt("CurrentLevel", 3);
    // The stored 3 differs from the default 1, so a value lost in the restart would show. The
    // second restart checks that a deletion lasts too.
    engine.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 3);
    PlayerPrefs::DeleteKey("CurrentLevel");
    engine.Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("CurrentLevel"));
}

TEST(PreferenceStore, ADamagedFileIsSetAsideAndDefaultsAreUsed) {
    // JSON that breaks off, valid JSON whose root is an array, and bytes that are no JSON at all.
    for (const char* damage : {"{\"CurrentLevel\": 3", "[1, 2]", "\x01\x02garbage"}) {
        test::ScratchDir dir;
        const auto file = dir / "preferences.json";
        std::ofstream(file) << damage;
        PreferenceStore store(file);
        // The capture is created after the store, so the test counts on the warning coming with
        // the first read, not from the constructor.
        Debug::Capture capture;
        EXPECT_EQ(store.GetInt("CurrentLevel", 1), 1) << damage;
        EXPECT_TRUE(capture.Contains("damaged", LogLevel::Warning)) << damage;
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged-1")) << damage;
        store.SetInt("CurrentLevel", 2);
        // A second store on the same file, opened while the first still lives, shows that SetInt
        // reaches the disk without a separate save.
        PreferenceStore again(file);
        EXPECT_EQ(again.GetInt("CurrentLevel", 1), 2) << damage;
    }
}

// A value an int cannot hold would be cut to another (4294967296 to 0): it reads as absent,
// with a warning, and the rest of the file is kept.
TEST(PreferenceStore, AValueBeyondAnIntReadsAsAbsent) {
    // 2^32, one below the lowest int, and 2^64 - 1, which does not fit a signed 64-bit integer
    // either.
    for (const char* value : {"4294967296", "-2147483649", "18446744073709551615"}) {
        test::ScratchDir dir;
        const auto file = dir / "preferences.json";
        std::ofstream(file) << R"({"Music": 0, "CurrentLevel": )" << value << "}";
        PreferenceStore store(file);
        Debug::Capture capture;
        EXPECT_EQ(store.GetInt("CurrentLevel", 1), 1) << value;
        EXPECT_FALSE(store.HasKey("CurrentLevel")) << value;
        EXPECT_EQ(store.GetInt("Music", 1), 0) << value;
        // GetInt and HasKey have both asked for the bad key by now, so one warning means that it
        // is not repeated for each lookup.
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << value;
        EXPECT_TRUE(capture.Contains("\"CurrentLevel\"", LogLevel::Warning)) << value;
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".damaged-1")) << "not damage of the whole file";
    }
    {
        test::ScratchDir dir;
        std::ofstream(dir / "preferences.json") << R"({"CurrentLevel": 2147483647, "Low": -2147483648})";
        PreferenceStore store(dir / "preferences.json");
        EXPECT_EQ(store.GetInt("CurrentLevel"), 2147483647);
        EXPECT_EQ(store.GetInt("Low"), -2147483648);
    }
}

TEST(FileIo, AtomicWriteReplacesWholeFilesAndLeavesNoTemporary) {
    test::ScratchDir dir;
    const auto file = dir / "sub" / "state.json";
    ASSERT_TRUE(WriteFileAtomic(file, "first"));
    ASSERT_TRUE(WriteFileAtomic(file, "second"));
    EXPECT_EQ(ReadWholeFile(file).value(), "second");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

// A temporary whose bytes cannot be flushed to the disk (here it leads to /dev/null, which
// refuses fsync) is never renamed over the old file: the call fails and the old file stays.
TEST(FileIo, AFailedFlushKeepsTheOldFile) {
    test::ScratchDir dir;
    const auto file = dir / "state.json";
    ASSERT_TRUE(WriteFileAtomic(file, "old"));
    std::filesystem::create_symlink("/dev/null", file.string() + ".tmp");
    EXPECT_FALSE(WriteFileAtomic(file, "new"));
    // Had the temporary been renamed into place, the link itself would now stand at this path.
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(ReadWholeFile(file).value(), "old");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file.string() + ".tmp")));
}

}  // namespace
}  // namespace bassline
