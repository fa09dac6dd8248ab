/*
 * Checks that a save survives damage and interruption. Saving writes a plain record to a temporary
 * file, encrypts it into a partial container beside the save and renames that over the old file;
 * loading opens the container and hands its record to a callback. The tests plant, damage or
 * interrupt these files, then check the values in memory, the log and the exact set of files left.
 * An asset loads when it is first fetched, so files are prepared before that, after
 * engine.Restart() if the asset was already loaded.
 */
#include "game/persistence/saveable.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/debug.h"
#include "game/persistence/encryption.h"
#include "game/persistence/resource.h"
#include "persistence_fixture.h"

namespace bassline {
namespace {

using test::Int32Bytes;
using test::kTestPassPhrase;
using Bytes = std::vector<std::uint8_t>;

// Compared with the log character for character, so it has to follow the wording of the logged
// message exactly. The cause comes after it.
const std::string kDecryptWarning = "An error occured while decrypting the saved file for: Coins. File is deleted.\nError: ";

class SaveableTest : public test::PersistenceTest {
protected:
    // The suffix is added to the full path, so the partial container lies in the same directory as
    // the save and can be renamed over it.
    std::filesystem::path Partial(const std::string& name) const { return SaveFileOf(name).string() + ".partial"; }
};

TEST_F(SaveableTest, ASaveAndALoadLeaveOnlyTheSaveFile) {
    Resource& coins = Asset<Resource>("Coins");
    EXPECT_EQ(coins.filePath(), SaveFileOf("Coins"));
    EXPECT_EQ(coins.tempFilePath(), engine.dataDir() / ("temp" + SaveFileOf("Coins").filename().string()));
    Debug::Capture log;
    coins.SetAmount(7);
    EXPECT_TRUE(log.Contains("Saving..", LogLevel::Log));
    EXPECT_EQ(DataFiles(), std::set<std::string>{SaveFileOf("Coins").filename().string()});

    // Set directly, without a save, so that the 7 below can come only from the file.
    coins.amount = 0;
    coins.Load([&](BinaryReader& r) { coins.ReadData(r); });
    EXPECT_EQ(coins.Amount(), 7);
    EXPECT_TRUE(log.Contains("Loading...", LogLevel::Log));
    EXPECT_EQ(DataFiles(), std::set<std::string>{SaveFileOf("Coins").filename().string()});
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

// Without Initialize there is no file to work on, so each call returns quietly and the callbacks
// are not run.
TEST_F(SaveableTest, NothingHappensBeforeInitialize) {
    Saveable bare;
    bool called = false;
    bare.Save([&](BinaryWriter&) { called = true; });
    bare.Load([&](BinaryReader&) { called = true; });
    bare.RemoveStoredFile();
    EXPECT_FALSE(called);
    EXPECT_TRUE(DataFiles().empty());
}

// A null callback is allowed both ways. The save still produces a container, holding a record of
// zero bytes, and the load accepts it instead of treating it as damaged.
TEST_F(SaveableTest, EmptyCallbacksSaveAnEmptyRecord) {
    Saveable bare;
    bare.Initialize("Bare");
    bare.Save(nullptr);
    EXPECT_TRUE(OpenSave("Bare").empty());
    bare.Load(nullptr);
    EXPECT_EQ(DataFiles(), std::set<std::string>{SaveFileOf("Bare").filename().string()});
}

TEST_F(SaveableTest, RemoveStoredFileKeepsTheValuesInMemory) {
    Resource& coins = Asset<Resource>("Coins");
    coins.SetAmount(6);
    coins.RemoveStoredFile();
    EXPECT_FALSE(std::filesystem::exists(SaveFileOf("Coins")));
    // With no file there is nothing to read, so Load leaves the 6 in place rather than going back
    // to the designer value.
    coins.Load([&](BinaryReader& r) { coins.ReadData(r); });
    EXPECT_EQ(coins.Amount(), 6);
}

// A container that fails to open is deleted and never read, whatever it would have given.
TEST_F(SaveableTest, AContainerThatFailsToOpenIsDeletedAndTheValuesAreKept) {
    // Byte 32 + 32 starts the third cipher block: that block decrypts to garbage (part of the
    // digest) and the next one has the matching byte flipped (still the digest, padding intact),
    // so the payload 77 decrypts whole but its digest no longer matches.
    auto flipDigest = [](Bytes& b) { b[64] ^= 0x01; };
    // Changing the last cipher block garbles the plain text where the padding stands. The
    // resulting message is not fixed, so this case checks only the beginning of the warning.
    auto flipLastBlock = [](Bytes& b) { b.back() ^= 0x5A; };
    // 20 bytes end inside the 32-byte header, before the first cipher block.
    auto truncateToHeader = [](Bytes& b) { b.resize(20); };
    auto empty = [](Bytes& b) { b.clear(); };
    struct Case {
        const char* name;
        std::string_view writtenWith;
        std::function<void(Bytes&)> damage;
        const char* error;  // the end of the warning, or "" for the cipher's own text
    };
    const Case cases[] = {
        {"another pass phrase", "Another-Pass-Phrase-Of-Forty-Four-Characters", {}, "File destroyed"},
        {"payload whole, digest damaged", kTestPassPhrase, flipDigest, "File destroyed"},
        {"last block damaged", kTestPassPhrase, flipLastBlock, ""},
        {"shorter than its header", kTestPassPhrase, truncateToHeader, ""},
        {"empty file", kTestPassPhrase, empty, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left a loaded asset and a fresh save of 3. The restart makes the fetch
        // below load again, and emptying the directory leaves only the file planted for this case.
        engine.Restart();
        for (const auto& entry : std::filesystem::directory_iterator(engine.dataDir())) std::filesystem::remove(entry);
        PlantSave("Coins", Int32Bytes(7), c.writtenWith);
        // The first case has an empty function: its container is intact and fails only because of
        // the pass phrase.
        if (c.damage) {
            Bytes bytes = test::ReadBytes(SaveFileOf("Coins"));
            c.damage(bytes);
            test::WriteBytes(SaveFileOf("Coins"), bytes);
        }
        Debug::Capture log;
        Resource& coins = Asset<Resource>("Coins");  // loads on enable
        EXPECT_EQ(coins.Amount(), 0) << "designer value kept";
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        const auto warning = std::find_if(log.lines().begin(), log.lines().end(),
                                          [](const LogLine& l) { return l.level == LogLevel::Warning; });
        if (warning != log.lines().end()) {
            // rfind with position 0 can match only at the start, so this tests for a prefix.
            EXPECT_EQ(warning->text.rfind(kDecryptWarning, 0), 0u) << warning->text;
            if (*c.error) {
                EXPECT_EQ(warning->text, kDecryptWarning + c.error);
            }
        } else {
            ADD_FAILURE() << "no warning";
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // A load that succeeds logs this line, so its absence shows that the record was not passed
        // on for reading.
        EXPECT_FALSE(log.Contains("Loading..."));
        EXPECT_TRUE(DataFiles().empty()) << "save file deleted, temporary file removed";

        coins.SetAmount(3);  // saving works on
        EXPECT_EQ(OpenSave("Coins"), Int32Bytes(3));
    }
}

// The container itself is sound; only its record is short, two bytes where a 32-bit amount needs
// four. Unlike a container that fails to open, the file is therefore kept, and Stars stays at its
// designer value of 5.
TEST_F(SaveableTest, ARecordThatEndsEarlyIsAWarningAndKeepsTheValues) {
    PlantSave("Stars", {0x01, 0x02});
    Debug::Capture log;
    Resource& stars = Asset<Resource>("Stars");
    EXPECT_EQ(stars.Amount(), 5);
    EXPECT_TRUE(log.Contains("The saved data for Stars ended early", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("Unable to read beyond the end of the stream.", LogLevel::Warning));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_FALSE(log.Contains("Loading..."));
    EXPECT_EQ(DataFiles(), std::set<std::string>{SaveFileOf("Stars").filename().string()});
}

TEST_F(SaveableTest, LeftoversOfAnInterruptedSaveDoNotHarmTheOldSave) {
    Asset<Resource>("Coins").SetAmount(4);
    const Bytes old = test::ReadBytes(SaveFileOf("Coins"));
    // What a save killed between the two steps leaves: the plain record and half a container.
    test::WriteBytes(Asset<Resource>("Coins").tempFilePath(), Int32Bytes(9));
    // 40 bytes hold the 32-byte header and half of the first cipher block, so this could not be
    // opened if a load mistook it for the save.
    test::WriteBytes(Partial("Coins"), Bytes(old.begin(), old.begin() + 40));

    engine.Restart();
    Resource& coins = Asset<Resource>("Coins");
    EXPECT_EQ(coins.Amount(), 4);
    EXPECT_EQ(test::ReadBytes(SaveFileOf("Coins")), old);
    // The next save has to write over both leftovers and clear them away, which the file list
    // below confirms.
    coins.SetAmount(5);
    EXPECT_EQ(OpenSave("Coins"), Int32Bytes(5));
    EXPECT_EQ(DataFiles(), std::set<std::string>{SaveFileOf("Coins").filename().string()});
}

// A real kill: the child may write no file beyond 50 bytes, so the system stops it with
// SIGXFSZ while it writes the 96-byte container, after the plain record (4 bytes) is out.
TEST_F(SaveableTest, ASaveKilledWhileWritingTheContainerLeavesTheOldSaveLoadable) {
    Resource& coins = Asset<Resource>("Coins");
    coins.SetAmount(4);
    const Bytes old = test::ReadBytes(SaveFileOf("Coins"));

    Debug::Capture quiet;  // the child logs nothing to a file
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // If SIGXFSZ were inherited as ignored, the write would fail with an error instead of
        // killing the child, and no interruption would be tested.
        signal(SIGXFSZ, SIG_DFL);
        // Soft and hard limit in bytes: the 4-byte record fits, the 96-byte container does not.
        const rlimit limit{50, 50};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The 9 exists only in the child's copy of memory; the parent's asset still holds 4.
        coins.SetAmount(9);
        // Reached only if the save was not stopped, which the parent then reports. _exit skips
        // destructors and exit handlers, so the child cannot clean up files that the parent still
        // uses.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not interrupted";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_TRUE(std::filesystem::exists(Partial("Coins"))) << "killed between the temporary container and the rename";
    EXPECT_EQ(test::ReadBytes(SaveFileOf("Coins")), old);

    // The parent still has 4 in memory, so only a restart proves that the old file loads.
    engine.Restart();
    EXPECT_EQ(Asset<Resource>("Coins").Amount(), 4);
    Asset<Resource>("Coins").SetAmount(6);
    EXPECT_EQ(OpenSave("Coins"), Int32Bytes(6));
    EXPECT_FALSE(std::filesystem::exists(Partial("Coins")));
}

TEST_F(SaveableTest, AFailedWriteStepLeavesTheOldSave) {
    Resource& coins = Asset<Resource>("Coins");
    coins.SetAmount(4);
    const Bytes old = test::ReadBytes(SaveFileOf("Coins"));
    // Four bytes are already written when the callback throws. The exception has to reach the
    // caller, and the incomplete record must not replace the save.
    EXPECT_THROW(coins.Save([](BinaryWriter& w) {
        w.Write(std::int32_t{1});
        throw std::runtime_error("write step failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(test::ReadBytes(SaveFileOf("Coins")), old);
    EXPECT_EQ(coins.Amount(), 4);
}

// A container whose bytes cannot be flushed to the disk (its partial file leads to /dev/null,
// which refuses fsync) never replaces the save: the save fails and the old one stays.
TEST_F(SaveableTest, AFailedFlushLeavesTheOldSave) {
    Resource& coins = Asset<Resource>("Coins");
    coins.SetAmount(4);
    const Bytes old = test::ReadBytes(SaveFileOf("Coins"));
    // Opening the partial file for writing follows the link, so the writes succeed and the flush
    // is the step that fails.
    std::filesystem::create_symlink("/dev/null", Partial("Coins"));
    EXPECT_THROW(coins.Save([](BinaryWriter& w) { w.Write(std::int32_t{9}); }), std::system_error);
    // A rename would have moved the link itself over the save, so a link here would mean that the
    // failed container was put in place.
    EXPECT_FALSE(std::filesystem::is_symlink(SaveFileOf("Coins")));
    EXPECT_EQ(test::ReadBytes(SaveFileOf("Coins")), old);
    // symlink_status looks at the link and not at its target, so this checks that the failed save
    // removed its partial file.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Partial("Coins"))));
}

TEST_F(SaveableTest, ThePassPhraseIsNeverLogged) {
    Debug::Capture log;
    // Three paths that log: a container that does not open, ordinary saves and, further down, a
    // record that ends early.
    PlantSave("Gems", Int32Bytes(1), "Another-Pass-Phrase-Of-Forty-Four-Characters");
    Asset<Resource>("Gems").SetAmount(2);
    Asset<Resource>("Coins").SetAmount(3);
    PlantSave("Stars", {1});
    Asset<Resource>("Stars");
    // Without any lines the loop below would pass without checking anything.
    ASSERT_FALSE(log.lines().empty());
    for (const LogLine& line : log.lines()) EXPECT_EQ(line.text.find(kTestPassPhrase), std::string::npos) << line.text;
}

TEST(SaveableWithoutPassPhrase, SavingIsOffAndSaysWhy) {
    test::NoPassPhraseVariable noVariable;
    test::ScratchDir content;
    std::filesystem::create_directories(content / "assets");
    // An empty object is valid JSON without a pass phrase, and the variable is cleared as well, so
    // the loader has no source left.
    test::WriteBytes(content / "settings.json", {'{', '}'});
    const std::string asset = R"({"type": "Resource", "amount": 3})";
    test::WriteBytes(content / "assets" / "Coins.json", Bytes(asset.begin(), asset.end()));
    test::TestEngine engine{{.contentDir = content.path()}};
    Debug::Capture log;
    Resource* coins = engine->content().GetAsset<Resource>("Coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(log.Contains("Saving is off for Coins", LogLevel::Error));
    EXPECT_FALSE(coins->isInitialized());
    // The asset stays usable in memory: the amount changes, but the save inside SetAmount does
    // nothing because the asset is not initialized.
    coins->SetAmount(4);
    EXPECT_EQ(coins->Amount(), 4);
    EXPECT_TRUE(std::filesystem::is_empty(engine.dataDir()));
}

}  // namespace
}  // namespace bassline

namespace bassline::test {
namespace {

// Loading writes nothing: a valid save loads where no file can be created (a read-only data
// directory; here the temporary file's name is taken by a folder), and stays as it was.
TEST_F(PersistenceTest, ASaveLoadsWhereNoFileCanBeWritten) {
    PlantSave("Coins", Int32Bytes(7));
    const auto temp = engine.dataDir() / ("temp" + SaveFileOf("Coins").filename().string());
    // The folder has a child, so the name can neither be opened as a file nor freed by a plain
    // remove. A load that needed the temporary file would fail here.
    std::filesystem::create_directories(temp / "blocker");
    Debug::Capture log;
    Resource& coins = Asset<Resource>("Coins");
    EXPECT_EQ(coins.Amount(), 7);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    std::filesystem::remove_all(temp);
    EXPECT_EQ(OpenSave("Coins"), Int32Bytes(7));
}

}  // namespace
}  // namespace bassline::test
