// The club's music a record at a time, and what the mixer plays of it, read back from the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/master_limiter.h"
#include "engine/audio/music_player.h"
#include "engine/audio/wav_recorder.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"
#include "support/wav_file.h"

namespace bassline {
namespace {

template <class T>
T* Find(test::TestEngine& engine, const char* path) {
    GameObject* object = engine->scenes().activeScene().FindByPath(path);
    return object ? object->GetComponent<T>() : nullptr;
}

const AudioMixer& Mixer(test::TestEngine& engine) { return engine->GetSystem<AudioSystem>()->mixer(); }

TEST(MusicPlayer, PlaysARecordAtOnceTheNextFromTheBarLineAndThenSilence) {
    test::TestEngine engine({.contentDir = test::FixtureContent("audio")});
    engine.LoadFile("scenes/record_set.json");
    auto* player = Find<MusicPlayer>(engine, "DJ");
    auto* source = Find<AudioSource>(engine, "DJ");
    ASSERT_TRUE(player && source);
    EXPECT_EQ(player->record(), -1);

    player->PlayRecord(0);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->record(), 0);
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->clip->samples(), AudioClip::ClubLoop(0)->samples());
    engine.Step(60);

    player->PlayRecord(1);  // made ahead while record 0 played
    EXPECT_EQ(player->record(), 1);
    EXPECT_EQ(source->clip->name(), "ClubLoop record 0");  // until the bar line
    engine.Step(60);
    EXPECT_EQ(source->clip->name(), "ClubLoop record 1");
    EXPECT_EQ(source->clip->samples(), AudioClip::ClubLoop(1)->samples());

    // Record 0 is 124 bpm: its first bar line falls 4 * 60 / 124 s in, rounded to a sample.
    ASSERT_EQ(Mixer(engine).starts().size(), 2u);
    const AudioStart& change = Mixer(engine).starts().back();
    EXPECT_EQ(change.outputFrame, 85355u);
    EXPECT_EQ(change.frame, 117);  // the frame whose block holds that sample
    EXPECT_EQ(change.source, "DJ");
    EXPECT_EQ(change.bus, AudioBus::Music);

    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->record(), -1);
}

// Per-second loudness of a recorded run: records play for 6 s, with two effects over them at
// 3 s, then the music stops.
TEST(MusicPlayer, TheRecordingIsLoudWhileRecordsPlayAndNearSilentAfter) {
    test::ScratchDir dir;
    const auto path = dir / "club.wav";
    std::vector<double> rms;
    {
        test::TestEngine engine({.contentDir = test::FixtureContent("audio")});
        std::string why;
        ASSERT_TRUE(engine->GetSystem<AudioSystem>()->StartRecording(path, &why)) << why;
        engine.LoadFile("scenes/record_set.json");
        auto* player = Find<MusicPlayer>(engine, "DJ");
        player->PlayRecord(0);
        engine.Step(120);
        player->PlayRecord(1);
        engine.Step(60);
        Find<AudioSource>(engine, "Sounds/Coin")->Play();
        Find<AudioSource>(engine, "Sounds/Vomit")->Play();
        engine.Step(180);
        player->Stop();
        engine.Step(180);
        ASSERT_TRUE(engine->GetSystem<AudioSystem>()->FinishRecording(&why)) << why;
    }
    std::string why;
    const auto wav = test::ReadWav(path, &why);
    ASSERT_TRUE(wav) << why;
    ASSERT_EQ(wav->frames(), 9u * 44100);
    float peak = 0;
    for (float s : wav->samples) peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, MasterLimiter::kCeiling + 1e-6f);
    std::string figures;
    for (size_t second = 0; second < 9; ++second) {
        rms.push_back(wav->Rms(second * 44100, 44100));
        char line[32];
        std::snprintf(line, sizeof line, " %.4f", rms.back());
        figures += line;
    }
    RecordProperty("rmsPerSecond", figures);
    std::printf("RMS per second:%s\n", figures.c_str());
    for (size_t second = 0; second < 6; ++second) EXPECT_GT(rms[second], 0.1) << second;
    for (size_t second = 6; second < 9; ++second) EXPECT_LT(rms[second], 0.001) << second;
}

TEST(WavRecorder, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    test::ScratchDir dir;
    { std::FILE* f = std::fopen((dir / "plain").c_str(), "w"); std::fclose(f); }
    WavRecorder recorder;
    std::string why;
    EXPECT_FALSE(recorder.Open(dir / "plain" / "club.wav", &why));  // "plain" is a file, not a folder
    EXPECT_FALSE(why.empty());

    // Abandoned before Finish (a run that failed): no file under the name, no temporary left.
    {
        WavRecorder abandoned;
        ASSERT_TRUE(abandoned.Open(dir / "club.wav", &why)) << why;
        const float frame[2] = {0.5f, 0.5f};
        abandoned.Write(frame, 1);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "club.wav"));
    EXPECT_FALSE(std::filesystem::exists(dir / "club.wav.tmp"));
}

}  // namespace
}  // namespace bassline
