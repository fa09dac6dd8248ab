/*
 * Exercises audio playback from two sides: the state a source reports while the engine is stepped,
 * and the samples the mixer hands to a device. Sources are built in code around constant-level
 * clips, so expected times and output values can be worked out by hand. The mixer test swaps in a
 * device that stores its input and then indexes that store by frame. The clip tests load scenes
 * from fixture content and check a generated loop and the error raised for a bad one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/master_limiter.h"
#include "engine/content/content_error.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Every sample holds the same level, so a mixed output value is simply level times volume, summed
// over the sources.
std::unique_ptr<AudioClip> Tone(float seconds, float level = 0.5f) {
    return AudioClip::FromSamples(std::vector<float>(static_cast<size_t>(seconds * AudioClip::kDefaultFrequency), level));
}

// The source only gets the clip's address; the calling test holds the clip in a unique_ptr and
// must keep it alive while the source plays.
AudioSource* SourceWith(AudioClip& clip, bool loop = false) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = &clip;
    source->loop = loop;
    return source;
}

TEST(AudioSource, NonLoopingClipStopsAfterItsLengthLoopingOneGoesOn) {
    test::TestEngine engine;
    EXPECT_STREQ(engine->GetSystem<AudioSystem>()->device().name(), "silent");  // headless
    const auto clip = Tone(0.5f);
    AudioSource* once = SourceWith(*clip);
    AudioSource* looping = SourceWith(*clip, true);
    once->Play();
    looping->Play();
    // 29 steps of 1/60 s reach 0.483 s, just inside the 0.5 s clip; the next step lands on its
    // end.
    engine.Step(29);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 29.0f / 60.0f, 1e-4f);
    engine.Step();
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looping->isPlaying());
    engine.Step(6);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_NEAR(looping->time(), 0.1f, 1e-4f);  // wrapped round to 0.1 s into the clip

    // Real time, not game time: a paused game keeps its music running.
    Time::SetTimeScale(0);
    once->Play();
    engine.Step(30);
    EXPECT_FALSE(once->isPlaying());
    // The scale is set through a static call, not on this engine, so it is put back by hand.
    Time::SetTimeScale(1);
}

TEST(AudioSource, MuteSilencesButKeepsPlayingStopAndDeactivationEndIt) {
    test::TestEngine engine;
    const auto clip = Tone(2.0f);
    AudioSource* music = SourceWith(*clip, true);
    music->Play();
    music->mute = true;
    engine.Step(30);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), 0.5f, 1e-4f);
    music->mute = false;
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->time(), 0.0f);

    music->Play();
    music->gameObject()->SetActive(false);
    EXPECT_FALSE(music->isPlaying());
    // Capturing starts right before the refused Play, so the single warning counted belongs to
    // that call.
    Debug::Capture capture;
    music->Play();  // inactive: refused with a warning
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

// Keeps what it is given, as a sound card would play it.
class RecordingDevice : public AudioDevice {
public:
    // Interleaved stereo: frame f has its left sample at 2 * f and its right at 2 * f + 1.
    std::vector<float> samples;
    bool consumesSamples() const override { return true; }
    void Submit(const float* interleaved, size_t frames) override {
        // Frames count both sides as one, hence the multiplication by the channel count; appending
        // keeps the whole run indexable from its first frame.
        samples.insert(samples.end(), interleaved, interleaved + frames * kChannels);
    }
    const char* name() const override { return "recording"; }
};

TEST(AudioMixer, SumsSourcesWithVolumeMuteAndClipEnds) {
    test::TestEngine engine({.contentDir = {}, .registerGame = false});
    auto device = std::make_unique<RecordingDevice>();
    // The raw pointer is taken before the move, which leaves the unique_ptr empty; the device then
    // lives as long as the system that owns it.
    RecordingDevice* recording = device.get();
    engine->AddSystem<AudioSystem>(std::move(device));

    const auto shortClip = AudioClip::FromSamples(std::vector<float>(1000, 0.5f));
    const auto longClip = Tone(2.0f, 0.8f);
    AudioSource* blip = SourceWith(*shortClip);
    blip->volume = 0.5f;
    AudioSource* pad = SourceWith(*longClip);
    pad->mute = true;
    blip->Play();
    pad->Play();
    engine.Step(2);  // 1470 frames: the blip ends at frame 1000, heard the look-ahead later
    constexpr size_t kLate = MasterLimiter::kLookAhead;
    ASSERT_EQ(recording->samples.size(), 1470u * 2);
    EXPECT_FLOAT_EQ(recording->samples[(kLate - 1) * 2], 0.0f);
    EXPECT_FLOAT_EQ(recording->samples[kLate * 2], 0.25f);
    EXPECT_FLOAT_EQ(recording->samples[kLate * 2 + 1], 0.25f);
    // The last audible frame of the blip: its 1000 samples fill output frames kLate to kLate +
    // 999, at 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(recording->samples[(kLate + 999) * 2], 0.25f);
    EXPECT_FLOAT_EQ(recording->samples[(kLate + 1000) * 2], 0.0f);
    EXPECT_FALSE(blip->isPlaying());

    // Unmuted, two loud sources (0.8 + 0.9) are held under the master's ceiling, not clipped
    // or wrapped; once one stops, the gain comes back.
    pad->mute = false;
    const auto loud = Tone(0.5f, 0.9f);
    SourceWith(*loud)->Play();
    engine.Step(6);
    // Six steps append 6 * 735 = 4410 frames; the first kLate of them still carry sound from
    // before the loud source began, so they are skipped.
    const size_t loudFrom = recording->samples.size() - (6 * 735 - kLate) * 2;
    for (size_t i = loudFrom; i < recording->samples.size(); ++i) {
        ASSERT_LE(recording->samples[i], MasterLimiter::kCeiling + 1e-6f) << i;
        ASSERT_GT(recording->samples[i], 0.8f * MasterLimiter::kCeiling) << i;
    }
    // The loud clip lasts 30 steps and has had 6, so it ends 24 steps in and leaves 36 for the
    // gain to recover. The pad, 120 steps long, is still playing.
    engine.Step(60);
    EXPECT_NEAR(recording->samples.back(), 0.8f, 1e-3f);  // the pad alone, at full gain again
}

TEST(AudioClip, ClubLoopFromContentPlaysAndLoops) {
    test::TestEngine engine({.contentDir = test::FixtureContent("audio")});
    engine.LoadFile("scenes/booth.json");
    auto* source = engine->scenes().activeScene().FindByPath("DJ")->GetComponent<AudioSource>();
    ASSERT_TRUE(source->clip);
    const AudioClip& clip = *source->clip;
    EXPECT_NEAR(clip.length(), 8 * 60.0f / 124.0f, 1e-3f);  // two bars of four beats
    float peak = 0;
    double energy = 0;
    for (float s : clip.samples()) {
        peak = std::max(peak, std::abs(s));
        energy += static_cast<double>(s) * s;
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(energy / static_cast<double>(clip.sampleCount()), 0.001);  // not silence

    EXPECT_TRUE(source->isPlaying());  // playOnAwake
    // Ten seconds is about 2.6 rounds of the 3.87 s loop, so the position must have wrapped to
    // stay below the length.
    engine.StepSeconds(10);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), clip.length());
}

TEST(AudioClip, BadTempoFailsAtLoadNamingTheAssetAndField) {
    test::TestEngine engine({.contentDir = test::FixtureContent("audio")});
    try {
        engine.LoadFile("scenes/bad_tempo.json");
        // Reached only if loading does not throw; without it a silently accepted asset would pass
        // the test.
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_NE(e.file().find("BadTempo.json"), std::string::npos) << e.what();
        EXPECT_EQ(e.field(), "bpm") << e.what();
    }
}

}  // namespace
}  // namespace bassline
