// The program's run: what the command line asks for is done, or the exit status says it was not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/runtime/command_line.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_modules.h"
#include "engine/platform/file_io.h"
#include "engine/runtime/game_runner.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"
#include "support/test_types.h"
#include "support/wav_file.h"

namespace bassline::test {
namespace {

// Counts frames and asks the program to end after `quitAfter` of them.
class FrameCounter : public EngineSystem {
public:
    explicit FrameCounter(int* frames, int quitAfter) : frames_(frames), quitAfter_(quitAfter) {}
    void OnPhase(FramePhase phase) override {
        if (phase != FramePhase::FrameEnd) return;
        if (++*frames_ >= quitAfter_) Engine::Get().RequestQuit();
    }

private:
    int* frames_;
    int quitAfter_;
};

// The program keeps its state in a fresh folder for the test's length.
class FreshDataDir {
public:
    FreshDataDir() { setenv("BASSLINE_DATA_DIR", dir_.path().c_str(), 1); }
    ~FreshDataDir() { unsetenv("BASSLINE_DATA_DIR"); }

private:
    ScratchDir dir_;
};

CommandLine Headless(float seconds) {
    CommandLine cl;
    cl.headless = true;
    cl.seconds = seconds;
    cl.contentDir = DefaultTestContent().string();
    return cl;
}

// 4e7 s is more than 2^31 frames: they are counted in 64 bits, so the run does not end at once.
TEST(GameRunner, AVeryLongRunRunsItsFrames) {
    FreshDataDir data;
    int frames = 0;
    const int status = RunGame(Headless(4e7f), [&](Engine& engine) { engine.AddSystem<FrameCounter>(&frames, 3); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(frames, 3);
}

TEST(GameRunner, SecondsBeyondTheLimitAreRefused) {
    EXPECT_THROW(ParseCommandLine({"--seconds", "2e12"}), std::invalid_argument);
    EXPECT_EQ(*ParseCommandLine({"--seconds", "1e12"}).seconds, 1e12f);
}

// Numbers on the command line are plain decimals: no hexadecimal, no padding, no sign that
// wraps an unsigned seed round.
TEST(GameRunner, NumbersOnTheCommandLineArePlainDecimals) {
    struct Case {
        const char* option;
        const char* value;
        bool accepted;
    };
    for (const Case c : {Case{"--seconds", "16", true}, Case{"--seconds", "1.5", true}, Case{"--seconds", "1e3", true},
                         Case{"--seconds", "0x10", false}, Case{"--seconds", " 16", false}, Case{"--seconds", "16 ", false},
                         Case{"--seconds", "inf", false}, Case{"--seconds", "-1", false}, Case{"--seconds", "1e400", false},
                         Case{"--seed", "7", true}, Case{"--seed", "4294967295", true}, Case{"--seed", "4294967296", false},
                         Case{"--seed", "0x10", false}, Case{"--seed", " 7", false}, Case{"--seed", "-4294967295", false},
                         Case{"--seed", "+7", false}, Case{"--window-size", "540x960", true},
                         Case{"--window-size", " 540x960", false}, Case{"--window-size", "540x 960", false},
                         Case{"--window-size", "0x240x960", false}, Case{"--window-size", "540x960x", false}}) {
        SCOPED_TRACE(std::string(c.option) + " \"" + c.value + "\"");
        if (c.accepted)
            EXPECT_NO_THROW(ParseCommandLine({c.option, c.value}));
        else
            EXPECT_THROW(ParseCommandLine({c.option, c.value}), std::invalid_argument);
    }
    EXPECT_EQ(*ParseCommandLine({"--seconds", "1e3"}).seconds, 1000.0f);
    EXPECT_EQ(ParseCommandLine({"--seed", "4294967295"}).seed, 4294967295u);
}

TEST(GameRunner, TheGraphicsOptionPicksTheQualityForTheRun) {
    EXPECT_FALSE(ParseCommandLine({}).graphics.has_value()) << "the preference decides";
    EXPECT_EQ(*ParseCommandLine({"--graphics", "low"}).graphics, RenderQuality::Low);
    EXPECT_EQ(*ParseCommandLine({"--graphics", "high"}).graphics, RenderQuality::High);
    EXPECT_THROW(ParseCommandLine({"--graphics", "medium"}), std::invalid_argument);
    EXPECT_THROW(ParseCommandLine({"--graphics"}), std::invalid_argument);
}

// (A missing folder on the way is made, as for every output: here a file stands in its place.)
TEST(GameRunner, AScreenshotThatCannotBeWrittenFailsTheRun) {
    FreshDataDir data;
    ScratchDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir / "plain", "not a folder"));
    CommandLine cl = Headless(0.1f);
    cl.screenshot = (dir / "plain" / "shot.png").string();
    testing::internal::CaptureStderr();
    const int status = RunGame(cl, [](Engine&) {});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find(cl.screenshot), std::string::npos) << err;
}

TEST(GameRunner, AFolderGivenAsTheScriptIsRefused) {
    FreshDataDir data;
    ScratchDir dir;
    CommandLine cl = Headless(0.1f);
    cl.script = dir.path().string();
    testing::internal::CaptureStderr();
    const int status = RunGame(cl, [](Engine&) {});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("is a folder, not an input script"), std::string::npos) << err;
}

// --record-audio: the mix of every frame of the run, the same bytes for the same run.
TEST(GameRunner, RecordAudioWritesTheMixOfTheWholeRun) {
    FreshDataDir data;
    ScratchDir dir;
    auto record = [&](const std::string& name) {
        CommandLine cl = Headless(2.0f);
        cl.contentDir = FixtureContent("audio").string();
        cl.scene = "booth";  // a looping club beat from the first frame
        cl.recordAudio = (dir / name).string();
        EXPECT_EQ(RunGame(cl, [](Engine& engine) { AddEngineModules(engine); }), 0);
        return dir / name;
    };
    std::string why;
    const auto wav = ReadWav(record("first.wav"), &why);
    ASSERT_TRUE(wav) << why;
    EXPECT_EQ(wav->format, 3);
    EXPECT_EQ(wav->channels, 2);
    EXPECT_EQ(wav->sampleRate, 44100u);
    EXPECT_EQ(wav->frames(), 2u * 44100);  // 120 frames of 1/60 s
    EXPECT_EQ(wav->riffSize, wav->fileSize - 8);
    EXPECT_GT(wav->Rms(0, wav->frames()), 0.05);
    EXPECT_EQ(ReadWholeFile(dir / "first.wav"), ReadWholeFile(record("second.wav")));
    EXPECT_FALSE(std::filesystem::exists(dir / "first.wav.tmp"));
}

TEST(GameRunner, ARecordingThatCannotBeWrittenFailsTheRun) {
    FreshDataDir data;
    ScratchDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir / "plain", "not a folder"));
    CommandLine cl = Headless(0.1f);
    cl.recordAudio = (dir / "plain" / "mix.wav").string();
    testing::internal::CaptureStderr();
    const int status = RunGame(cl, [](Engine& engine) { AddEngineModules(engine); });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find(cl.recordAudio), std::string::npos) << err;
}

}  // namespace
}  // namespace bassline::test
