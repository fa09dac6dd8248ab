// Bad input through the shipped program: each row breaks one thing the way a designer, a
// player's device or a tester did. The program either refuses with exit status 2 and one line
// naming the file and the field, or plays on; it never crashes (a sanitizer stop is a crash
// too), never hangs (`timeout` ends a run that would) and keeps what was not damaged.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input/input_script.h"
#include "engine/platform/file_io.h"
#include "engine/store/kept_fields_store.h"
#include "support/fifo_reader.h"
#include "support/game_program.h"
#include "support/scratch_dir.h"

namespace bassline {
namespace {

namespace fs = std::filesystem;

// The path is absolute, built from the source folder the build passes in, so a run finds the
// game's content whatever directory the test starts in.
const std::string kContent = std::string(BASSLINE_SOURCE_DIR) + "/content";

// A content folder of three scenes (the game's least build list), the first as given.
void WriteTinyContent(const fs::path& dir, const std::string& settings, const std::string& firstScene) {
    // The folders come first because an ofstream does not create them: without this the writes
    // below would fail silently and each row would break something other than it means to.
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
    std::ofstream(dir / "settings.json") << settings;
    // The PoolManager row names this template as its moneyTemplate, so the absent customerTemplate
    // stays the one thing wrong there.
    std::ofstream(dir / "templates" / "Money.json") << R"({"name": "Money"})";
    std::ofstream(dir / "scenes" / "a.json") << firstScene;
    for (const char* name : {"b", "c"}) std::ofstream(dir / "scenes" / (std::string(name) + ".json")) << R"({"objects": []})";
}

// The kept-fields file with the tutorial done (so the club plays at once) and `slots` added.
void WriteKeptFields(const fs::path& data, nlohmann::json slots) {
    // `slots` is a copy, so the caller's value is untouched, and operator[] makes the levels that
    // are missing. Other slots, such as "level-1", stay beside the one added here.
    slots[KeptFieldsStore::AllLevelsSlot]["Tutorial"]["Tutorial"]["isTutorialOver"] = true;
    std::ofstream(data / KeptFieldsStore::FileName)
        << nlohmann::json{{"version", KeptFieldsStore::Version}, {"slots", slots}}.dump();
}

// Both the path and the component type must match; otherwise the result is null, which callers
// test before reading. The pointer leads into `dump`, so it is good only while that document lives
// unchanged, and `dump` must hold "objects" since a const lookup cannot add it.
const nlohmann::json* Component(const nlohmann::json& dump, const std::string& path, const std::string& type) {
    for (const auto& object : dump["objects"])
        if (object["path"] == path && object["components"].contains(type)) return &object["components"][type];
    return nullptr;
}

// The next write through `target`'s temporary meets a full disk.
void FullDiskAt(const fs::path& target) { fs::create_symlink("/dev/full", target.string() + ".tmp"); }

// One row's whole state: prepare edits the folders, `args` and the dump settings, Start() runs the
// program and fills `result` and `dump`, and check reads those. Member order matters: `dumpFile`
// is built from `data`, and `fifo` is destroyed before the folder its FIFO lies in.
struct ProgramRun {
    test::ScratchDir dir;   // content, scripts
    test::ScratchDir data;  // BASSLINE_DATA_DIR
    std::vector<std::string> args = test::GameArgs::Headless("4").Content(kContent).list;
    fs::path dumpFile = data / "dump.json";  // read back after the run unless it is standard output
    bool dumpToStandardOutput = false;
    std::unique_ptr<test::FifoReader> fifo;  // a reader at one of the run's outputs
    test::ProcessResult result;
    nlohmann::json dump;

    // Puts the command line together last, so a row may replace or extend `args` freely and still
    // get a dump. To move the dump, a row changes `dumpFile` or `dumpToStandardOutput` and not
    // `args`.
    void Start() {
        // A run still going after 300 seconds is ended by `timeout`, which then exits with 124,
        // the status the loop at the end looks for.
        std::vector<std::string> argv{"timeout", "300", test::GameBinary()};
        argv.insert(argv.end(), args.begin(), args.end());
        // The link /proc/self/fd/1 is resolved by the process that opens it, so the game writes to
        // its own standard output, the stream captured in `result.out`.
        argv.insert(argv.end(), {"--dump-state", dumpToStandardOutput ? "/proc/self/fd/1" : dumpFile.string()});
        result = test::RunProcess(argv, {{"BASSLINE_DATA_DIR", data.path().string()}});
        if (dumpToStandardOutput) {
            // After the log: the dump's opening brace stands alone on its line.
            if (const size_t at = result.out.find("{\n"); at != std::string::npos) dump = nlohmann::json::parse(result.out.substr(at));
        } else if (const auto text = ReadWholeFile(dumpFile)) {
            // A refused run may leave no file to read; `dump` then stays null. Text that is not
            // JSON throws here and fails the test.
            dump = nlohmann::json::parse(*text);
        }
    }
    // Adds the option with a path in `dir` and returns that path, so a row can put a file, a link
    // or a FIFO there before the run. With "shot.png" and "--screenshot" the arguments gain
    // "--screenshot" and "<dir>/shot.png".
    fs::path OutputAt(const char* name, std::string option) {
        args.insert(args.end(), {std::move(option), (dir / name).string()});
        return dir / name;
    }
    // The content-error line: one line on standard error, exit status 2.
    void ExpectRefusedWith(const std::vector<std::string>& named) const {
        // The checks do not stop at the first failure, so a wrong status still shows which names
        // the message lacks.
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        for (const std::string& text : named) EXPECT_NE(result.err.find(text), std::string::npos) << text << " in " << result.err;
    }
};

// Runs a table of rows, each in fresh folders. An ASSERT inside a row's prepare or check leaves
// only that lambda, so the loop goes on to the later steps and rows.
TEST(BadInputProgram, EachCaseIsRefusedCleanlyOrPlaysOn) {
    struct Case {
        const char* name;
        std::function<void(ProgramRun&)> prepare;
        std::function<void(const ProgramRun&)> check;
    };
    const Case cases[] = {
        {"a PoolManager without its customerTemplate",
         [](ProgramRun& run) {
             WriteTinyContent(run.dir.path(), R"({"scenes": ["a", "b", "c"]})",
                              R"({"objects": [{"name": "Pools", "components": [{"type": "PoolManager",
                                  "moneyTemplate": "template:Money", "customerPoolSize": 3}]}]})");
             // Replaces the whole default list, so the shipped content is no longer named and only
             // the tiny folder is read.
             run.args = test::GameArgs::Headless("1").Content(run.dir.path()).list;
         },
         [](const ProgramRun& run) { run.ExpectRefusedWith({"a.json", "'Pools'", "PoolManager.customerTemplate"}); }},
        {"--content naming a folder that does not exist",
         [](ProgramRun& run) { run.args = test::GameArgs::Headless("1").Content(run.dir / "nothere").list; },
         [](const ProgramRun& run) {
             run.ExpectRefusedWith({(run.dir / "nothere").string(), "does not exist"});
             // A missing folder has to be reported as missing, not as a scene list with too few
             // entries.
             EXPECT_EQ(run.result.err.find("lists 0"), std::string::npos) << run.result.err;
         }},
        {"a scenes entry in settings.json that is a path",
         [](ProgramRun& run) {
             // The index in the expected message counts from zero: the third entry is scenes[2].
             WriteTinyContent(run.dir.path(), R"({"scenes": ["a", "b", "../../c"]})", R"({"objects": []})");
             run.args = test::GameArgs::Headless("1").Content(run.dir.path()).list;
         },
         [](const ProgramRun& run) { run.ExpectRefusedWith({"settings.json", "scenes[2]", "../../c"}); }},
        {"a kept-fields file that is a FIFO and one preference of the wrong type",
         [](ProgramRun& run) {
             // Opening a FIFO for reading blocks until a writer appears, and none does here, so a
             // program that simply opened the file would hang.
             ASSERT_EQ(::mkfifo((run.data / KeptFieldsStore::FileName).c_str(), 0644), 0);
             // One good value beside one bad: the check wants the level kept although "Music" is
             // refused.
             std::ofstream(run.data / "preferences.json") << R"({"CurrentLevel": 2, "Music": "on"})";
         },
         [](const ProgramRun& run) {
             EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
             EXPECT_NE(run.result.err.find("is not a regular file"), std::string::npos) << run.result.err;
             EXPECT_NE(run.result.err.find("\"Music\""), std::string::npos) << run.result.err;
             EXPECT_EQ(run.dump["scene"]["name"], "club_small") << "level 2 is played, not level 1";
         }},
        {"a kept upgrade level of 100,000",
         [](ProgramRun& run) { WriteKeptFields(run.data.path(), {{"level-1", {{"Player/Upgrade", {{"Upgradeable", {{"upgradeLevel", 100000}}}}}}}}); },
         [](const ProgramRun& run) {
             EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
             EXPECT_NE(run.result.err.find("beyond its highest level"), std::string::npos) << run.result.err;
             const nlohmann::json* point = Component(run.dump, "Player/Upgrade", "Upgradeable");
             const nlohmann::json* player = Component(run.dump, "Player", "WorkerStateManager");
             ASSERT_TRUE(point && player);
             // Compared with the maximum in the same dump, so the row still holds when the content
             // changes the number of levels.
             EXPECT_EQ((*point)["upgradeLevel"], (*point)["maxLevel"]);
             EXPECT_LT((*player)["agentSpeed"].get<double>(), 12.0) << "the player's speed at its highest level";
         }},
        {"the debug key N at the highest level",
         [](ProgramRun& run) {
             // This is the largest 32-bit signed value, so a step to the next level has no number
             // to go to; the check expects the preference unchanged.
             std::ofstream(run.data / "preferences.json") << R"({"CurrentLevel": 2147483647})";
             std::ofstream(run.dir / "keys.txt") << "2.5 key N\n";
             run.args.insert(run.args.end(), {"--debug-overlay", "--script", (run.dir / "keys.txt").string()});
         },
         [](const ProgramRun& run) {
             EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
             const auto prefs = nlohmann::json::parse(*ReadWholeFile(run.data / "preferences.json"));
             EXPECT_EQ(prefs["CurrentLevel"], 2147483647);
             EXPECT_EQ(run.dump["scene"]["name"], "club");
         }},
        {"--script from a FIFO",
         [](ProgramRun& run) {
             ASSERT_EQ(::mkfifo((run.dir / "script.txt").c_str(), 0644), 0);
             run.args.insert(run.args.end(), {"--script", (run.dir / "script.txt").string()});
         },
         [](const ProgramRun& run) { run.ExpectRefusedWith({(run.dir / "script.txt").string(), "is not a regular file"}); }},
        {"--script from /dev/zero",
         [](ProgramRun& run) { run.args.insert(run.args.end(), {"--script", "/dev/zero"}); },
         [](const ProgramRun& run) { run.ExpectRefusedWith({"/dev/zero", "is not a regular file"}); }},
        {"--script larger than any script",
         [](ProgramRun& run) {
             const fs::path script = run.dir / "script.txt";
             std::ofstream(script) << "0.5 down 540 960\n";
             // One byte over the limit is the smallest size that must be refused.
             fs::resize_file(script, InputScript::kMaxFileBytes + 1);  // sparse: no disk is used
             run.args.insert(run.args.end(), {"--script", script.string()});
         },
         [](const ProgramRun& run) { run.ExpectRefusedWith({"script.txt", "is larger than"}); }},
        {"a data folder that is a regular file",
         [](ProgramRun& run) {
             fs::remove_all(run.data.path());
             std::ofstream(run.data.path()) << "not a folder";
         },
         [](const ProgramRun& run) {
             // Status 1, not the 2 of refused content and scripts: here the place to write is at
             // fault. The dump path lies under the same file, so `dump` stays null.
             EXPECT_EQ(run.result.exitCode, 1) << run.result.err;
             EXPECT_NE(run.result.err.find("the data folder " + run.data.path().string() + " is not a folder"), std::string::npos)
                 << run.result.err;
             EXPECT_EQ(run.result.err.find("set aside"), std::string::npos) << run.result.err;
             EXPECT_EQ(std::count(run.result.err.begin(), run.result.err.end(), '\n'), 1) << run.result.err;
         }},
        {"--screenshot and --record-audio on a full disk",
         [](ProgramRun& run) {
             for (const auto& [name, option] : {std::pair{"shot.png", "--screenshot"}, std::pair{"mix.wav", "--record-audio"}}) {
                 const fs::path file = run.OutputAt(name, option);
                 // The good file has to be in place before the link to /dev/full, which fails
                 // every write with "no space left".
                 ASSERT_TRUE(WriteFileAtomic(file, "the good file"));
                 FullDiskAt(file);
             }
             // Drawn low, as the arm64 build under the emulator draws (docs/phone.md).
             run.args.insert(run.args.end(), {"--graphics", "low"});
         },
         [](const ProgramRun& run) {
             EXPECT_EQ(run.result.exitCode, 1) << run.result.err;
             for (const char* name : {"shot.png", "mix.wav"}) {
                 SCOPED_TRACE(name);
                 EXPECT_NE(run.result.err.find((run.dir / name).string() + ": No space left on device"), std::string::npos)
                     << run.result.err;
                 EXPECT_EQ(ReadWholeFile(run.dir / name), "the good file") << "a failed write never replaces a good file";
                 // symlink_status looks at the link itself, so a leftover link counts even if its
                 // target is gone.
                 EXPECT_FALSE(fs::exists(fs::symlink_status(run.dir / (std::string(name) + ".tmp"))));
             }
         }},
        {"--report and --record-audio into FIFOs, --dump-state through a link",
         [](ProgramRun& run) {
             // The reader is set up before the run because opening a FIFO for writing waits for a
             // reader.
             run.fifo = std::make_unique<test::FifoReader>(run.OutputAt("report.html", "--report"));
             ASSERT_TRUE(WriteFileAtomic(run.dir / "dump-target.json", "old"));
             fs::create_symlink(run.dir / "dump-target.json", run.dir / "dump-link.json");
             // Start() reads the dump back through the link. Had the target not been rewritten,
             // its text "old" would fail to parse.
             run.dumpFile = run.dir / "dump-link.json";
         },
         [](const ProgramRun& run) {
             EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
             EXPECT_NE(run.fifo->Finish().find("</html>"), std::string::npos) << "the whole page went through the FIFO";
             EXPECT_TRUE(run.fifo->StillAFifo()) << "the FIFO is not replaced by a file";
             EXPECT_TRUE(fs::is_symlink(fs::symlink_status(run.dir / "dump-link.json"))) << "the link stays a link";
             EXPECT_EQ(run.dump["scene"]["name"], "club") << "the dump went to the link's target";
             EXPECT_FALSE(fs::exists(run.dir / "dump-link.json.tmp"));
         }},
        {"--dump-state to standard output",
         [](ProgramRun& run) { run.dumpToStandardOutput = true; },
         [](const ProgramRun& run) {
             EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
             EXPECT_NE(run.result.out.find("Scene 'club'"), std::string::npos) << "the log first";
             EXPECT_EQ(run.dump["scene"]["name"], "club") << "then the dump, whole";
         }},
        {"--record-audio into a FIFO",
         [](ProgramRun& run) { run.fifo = std::make_unique<test::FifoReader>(run.OutputAt("mix.wav", "--record-audio")); },
         [](const ProgramRun& run) {
             EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
             const std::string& wav = run.fifo->Finish();
             EXPECT_EQ(wav.substr(0, 4), "RIFF");
             // A frame is two channels of 4-byte floats, 8 bytes, so 4 x 44100 x 8 = 1,411,200
             // bytes of samples; with the 58 bytes that are not samples the file is 1,411,258
             // long.
             EXPECT_EQ(wav.size(), 58u + 4u * 44100u * 8u) << "four seconds of stereo float, streamed";
             EXPECT_TRUE(run.fifo->StillAFifo());
         }},
    };
    // The order is fixed: prepare must finish its files and arguments before Start() uses them,
    // and check needs the result. The run is new for each row, so no damage carries over to the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run;
        c.prepare(run);
        run.Start();
        EXPECT_NE(run.result.exitCode, 124) << "the run hung";
        c.check(run);
    }
}

}  // namespace
}  // namespace bassline
