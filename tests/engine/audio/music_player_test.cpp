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

const AudioMixer& Mixer(test::TestEngine& engine) { return engine->GetSystem<AudioSystem>()->mixer(); }

TEST(MusicPlayer, PlaysARecordAtOnceTheNextFromTheBarLineAndThenSilence) {
    test::TestEngine engine({.contentDir = test::FixtureContent("audio")});
    engine.LoadFile("scenes/record_set.json");
    auto* player = test::Find<MusicPlayer>("DJ");
    auto* source = test::Find<AudioSource>("DJ");
    ASSERT_TRUE(player && source);
    EXPECT_EQ(player->record(), -1);

    player->PlayRecord(0);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->record(), 0);
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->clip->samples(), AudioClip::ClubLoop(0)->samples());
    engine.Step(60);

    player->PlayRecord(0);  // the record playing: it goes on
    EXPECT_EQ(source->time(), 1.0f);
    player->PlayRecord(1);  // made ahead while record 0 played
    EXPECT_EQ(player->record(), 1);
    EXPECT_EQ(source->clip->name(), "ClubLoop record 0");  // until the bar line
    engine.Step(60);
    EXPECT_EQ(source->clip->name(), "ClubLoop record 1");
    EXPECT_EQ(source->clip->samples(), AudioClip::ClubLoop(1)->samples());

    // Record 0 is 124 bpm: its first bar line falls 4 * 60 / 124 s in, rounded to a sample, and
    // comes out of the limiter its look-ahead later.
    ASSERT_EQ(Mixer(engine).starts().size(), 2u);
    const AudioStart& change = Mixer(engine).starts().back();
    EXPECT_EQ(change.outputFrame, 85355u + MasterLimiter::kLookAhead);
    EXPECT_EQ(change.frame, 117);  // the frame whose block holds that sample
    EXPECT_EQ(change.source, "DJ");
    EXPECT_EQ(change.bus, AudioBus::Music);

    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->record(), -1);
}

// A recorded run of the fixture: records play for 6 s (record 0, then record 1 from its bar
// line), the music stops, 3 s of silence follow. With `effects`, a coin and a vomit sound over
// the music at 3 s.
test::WavFile RecordRun(const std::filesystem::path& path, bool effects) {
    test::TestEngine engine({.contentDir = test::FixtureContent("audio")});
    std::string why;
    EXPECT_TRUE(engine->GetSystem<AudioSystem>()->StartRecording(path, &why)) << why;
    engine.LoadFile("scenes/record_set.json");
    auto* player = test::Find<MusicPlayer>("DJ");
    player->PlayRecord(0);
    engine.Step(120);
    player->PlayRecord(1);
    engine.Step(60);
    if (effects) {
        test::Find<AudioSource>("Sounds/Coin")->Play();
        test::Find<AudioSource>("Sounds/Vomit")->Play();
    }
    engine.Step(180);
    player->Stop();
    engine.Step(180);
    EXPECT_TRUE(engine->GetSystem<AudioSystem>()->FinishRecording(&why)) << why;
    auto wav = test::ReadWav(path, &why);
    EXPECT_TRUE(wav) << why;
    return wav.value_or(test::WavFile{});
}

TEST(MusicPlayer, TheRecordingIsLoudWhileRecordsPlayNearSilentAfterAndEffectsRiseAboveIt) {
    test::ScratchDir dir;
    const test::WavFile music = RecordRun(dir / "music.wav", false);
    ASSERT_EQ(music.frames(), 9u * 44100);
    std::string figures;
    for (size_t second = 0; second < 9; ++second) {
        const double rms = music.Rms(second * 44100, 44100);
        char line[32];
        std::snprintf(line, sizeof line, " %.4f", rms);
        figures += line;
        if (second < 6) {
            EXPECT_GT(rms, 0.1) << "second " << second;
        }
    }
    // Stopped at 6 s, the music dies away within a few milliseconds (the glide, after the
    // limiter's look-ahead), then nothing at all.
    const size_t stoppedAt = 6 * 44100 + MasterLimiter::kLookAhead;
    EXPECT_GT(music.Rms(stoppedAt, AudioMixer::kGlideFrames / 2), 0.01) << "no cut: it falls away";
    EXPECT_EQ(music.Rms(stoppedAt + AudioMixer::kGlideFrames, 3 * 44100 - 2 * AudioMixer::kGlideFrames), 0.0);
    RecordProperty("rmsPerSecond", figures);
    std::printf("RMS per second:%s\n", figures.c_str());

    // The same run with the effects: what they add is louder than the music under them, and
    // the master never goes past its ceiling.
    const test::WavFile both = RecordRun(dir / "both.wav", true);
    ASSERT_EQ(both.samples.size(), music.samples.size());
    float peak = 0;
    for (float s : both.samples) peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, MasterLimiter::kCeiling + 1e-6f);
    test::WavFile added = both;
    for (size_t i = 0; i < added.samples.size(); ++i) added.samples[i] -= music.samples[i];
    const size_t from = 179 * 735, span = 44100 * 3 / 10;  // the effects' first 0.3 s
    const double effectRms = added.Rms(from, span), musicRms = music.Rms(from, span);
    std::printf("Over the effects' first 0.3 s: effects %.4f, music %.4f, peak %.4f\n", effectRms, musicRms, peak);
    EXPECT_GT(effectRms, musicRms);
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
