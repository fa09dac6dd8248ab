// The mixer's buses, its record of starts, and clips taking over at a bar line.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/master_limiter.h"
#include "engine/core/game_object.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

constexpr size_t kFrameSamples = 735;  // output frames in one 1/60 s game frame
constexpr size_t kLate = MasterLimiter::kLookAhead;  // the mix comes out this many frames late

// Keeps what it is given, as a sound card would play it.
class RecordingDevice : public AudioDevice {
public:
    std::vector<float> samples;
    bool consumesSamples() const override { return true; }
    void Submit(const float* interleaved, size_t frames) override {
        samples.insert(samples.end(), interleaved, interleaved + frames * kChannels);
    }
    const char* name() const override { return "recording"; }
};

struct Rig {
    test::TestEngine engine{test::EngineOnly()};
    RecordingDevice* device = nullptr;
    Rig() {
        auto d = std::make_unique<RecordingDevice>();
        device = d.get();
        engine->AddSystem<AudioSystem>(std::move(d));
    }
    float Last() const { return device->samples.back(); }
};

std::unique_ptr<AudioClip> Level(float level, float seconds = 1.0f) {
    return AudioClip::FromSamples(std::vector<float>(static_cast<size_t>(seconds * AudioClip::kDefaultFrequency), level));
}

AudioSource* Speaker(const char* name, AudioClip& clip, AudioBus bus) {
    auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
    source->clip = &clip;
    source->bus = bus;
    source->loop = true;
    return source;
}

TEST(AudioMixer, EachBusMutesOnItsOwnAndItsSourcesPlayOn) {
    Rig rig;
    const auto musicClip = Level(0.25f), effectClip = Level(0.125f);
    AudioSource* music = Speaker("Music", *musicClip, AudioBus::Music);
    AudioSource* effect = Speaker("Effect", *effectClip, AudioBus::Effects);
    music->Play();
    effect->Play();
    struct Case {
        bool musicMuted, effectsMuted;
        float heard;
    };
    for (const Case& c : {Case{false, false, 0.375f}, {true, false, 0.125f}, {false, true, 0.25f}, {true, true, 0.0f}}) {
        SetBusMuted(AudioBus::Music, c.musicMuted);
        SetBusMuted(AudioBus::Effects, c.effectsMuted);
        EXPECT_EQ(IsBusMuted(AudioBus::Music), c.musicMuted);
        rig.engine.Step();
        EXPECT_FLOAT_EQ(rig.Last(), c.heard) << "music muted " << c.musicMuted << ", effects muted " << c.effectsMuted;
    }
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_NEAR(music->time(), 4.0f / 60.0f, 1e-4f);  // kept its place while muted
}

// Plays its source in the Update of one chosen frame, as gameplay does.
class PlaysAtFrame : public Behaviour {
public:
    Ref<AudioSource> source;
    int frame = 0;
    void Update() override {
        if (Time::frameCount() == frame) source->Play();
    }
};

TEST(AudioMixer, RecordsEachStartWithItsFrameAndWhereItSitsInTheOutput) {
    Rig rig;
    const auto clip = AudioClip::Generate(ClipGenerator::MoneyCollected);
    AudioSource* coin = Speaker("Coin", *clip, AudioBus::Effects);
    coin->loop = false;
    auto* trigger = GameObject::Create("Trigger")->AddComponent<PlaysAtFrame>();
    trigger->source = coin;
    trigger->frame = 30;
    rig.engine.Step(40);

    ASSERT_EQ(rig.engine->GetSystem<AudioSystem>()->mixer().starts().size(), 1u);
    const AudioStart& start = rig.engine->GetSystem<AudioSystem>()->mixer().starts().front();
    EXPECT_EQ(start.frame, 30);
    EXPECT_FLOAT_EQ(start.time, 0.5f);
    EXPECT_EQ(start.source, "Coin");
    EXPECT_EQ(start.clip, "MoneyCollected");
    EXPECT_EQ(start.bus, AudioBus::Effects);
    // Frame 30's sound is mixed at the end of frame 30: its block begins where frame 29's ended,
    // and the limiter's look-ahead puts it that much later in the output.
    EXPECT_EQ(start.outputFrame, 29 * kFrameSamples + kLate);
    size_t firstHeard = 0;
    while (firstHeard * 2 < rig.device->samples.size() && rig.device->samples[firstHeard * 2] == 0) ++firstHeard;
    EXPECT_GE(firstHeard, start.outputFrame);
    EXPECT_LT(firstHeard, start.outputFrame + 64);  // the effect's attack is a millisecond or so
}

TEST(AudioSource, ANewClipTakesOverAtTheNextBarLine) {
    Rig rig;
    // Silence at 120 bpm: a bar is exactly 2 s (88200 samples), easy to check against.
    AudioClip bars;
    bars.generator = ClipGenerator::Silence;
    bars.bpm = 120;
    bars.bars = 4;
    bars.OnEnable();
    ASSERT_DOUBLE_EQ(bars.barSamples(), 88200.0);
    const auto next = Level(0.5f);
    AudioSource* music = Speaker("Music", bars, AudioBus::Music);
    music->Play();
    rig.engine.Step(30);  // half a second into the first bar
    music->PlayAtNextBar(next.get());
    EXPECT_EQ(music->nextClip(), next.get());
    music->PlayAtNextBar(&bars);  // asked for the clip playing: it goes on as it was
    EXPECT_EQ(music->nextClip(), nullptr);
    EXPECT_NEAR(music->time(), 0.5f, 1e-4f);
    music->PlayAtNextBar(next.get());
    rig.engine.Step(89);  // 119 frames: one frame's samples short of the bar line
    EXPECT_EQ(music->clip, &bars);
    rig.engine.Step(2);
    EXPECT_EQ(music->clip, next.get());
    EXPECT_EQ(music->nextClip(), nullptr);

    const AudioMixer& mixer = rig.engine->GetSystem<AudioSystem>()->mixer();
    ASSERT_EQ(mixer.starts().size(), 2u);
    EXPECT_EQ(mixer.starts().back().outputFrame, 88200u + kLate);
    EXPECT_EQ(mixer.starts().back().clip, "samples");
    EXPECT_EQ(rig.device->samples[(88200 + kLate - 1) * 2], 0.0f);
    EXPECT_EQ(rig.device->samples[(88200 + kLate) * 2], 0.5f);

    // Nothing playing: the clip starts at once.
    music->Stop();
    music->PlayAtNextBar(&bars);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, &bars);
    EXPECT_EQ(music->nextClip(), nullptr);
}

}  // namespace
}  // namespace bassline
