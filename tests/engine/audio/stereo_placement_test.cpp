// Where a source is heard: left or right by its pan, or, a spatial one, by where it stands seen
// from the listener, quieter with distance; changes glide and a sound cut short dies away, so
// nothing clicks; fades rise and fall over their time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/master_limiter.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

constexpr size_t kLate = MasterLimiter::kLookAhead;

class RecordingDevice : public AudioDevice {
public:
    std::vector<float> samples;
    bool consumesSamples() const override { return true; }
    void Submit(const float* interleaved, size_t frames) override {
        samples.insert(samples.end(), interleaved, interleaved + frames * kChannels);
    }
    const char* name() const override { return "recording"; }
    size_t frames() const { return samples.size() / 2; }
    float Left(size_t frame) const { return samples[2 * frame]; }
    float Right(size_t frame) const { return samples[2 * frame + 1]; }
    // The largest step from one frame to the next on either side, over [from, to).
    float LargestStep(size_t from, size_t to) const {
        float step = 0;
        for (size_t f = std::max<size_t>(from, 1); f < to && f < frames(); ++f)
            step = std::max({step, std::abs(Left(f) - Left(f - 1)), std::abs(Right(f) - Right(f - 1))});
        return step;
    }
};

struct Rig {
    test::TestEngine engine{test::EngineOnly()};
    RecordingDevice* device = nullptr;
    Rig() {
        auto d = std::make_unique<RecordingDevice>();
        device = d.get();
        engine->AddSystem<AudioSystem>(std::move(d));
    }
};

std::unique_ptr<AudioClip> Level(float level) {
    return AudioClip::FromSamples(std::vector<float>(AudioClip::kDefaultFrequency, level));
}

// A sine of 200 Hz at half scale: a sound whose every sample differs from the last a little.
std::unique_ptr<AudioClip> Sine() {
    std::vector<float> s(AudioClip::kDefaultFrequency);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * static_cast<float>(std::sin(6.283185307 * 200 * i / 44100.0));
    return AudioClip::FromSamples(std::move(s));
}

AudioSource* Speaker(AudioClip& clip, Vector3 at = {0, 0, 0}) {
    GameObject* object = GameObject::Create("Speaker");
    object->transform()->SetPosition(at);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = &clip;
    source->loop = true;
    return source;
}

TEST(StereoPlacement, APanLeansOneWayASpatialSourceByWhereItStandsFromTheListener) {
    const auto half = Level(0.5f);
    // The listener at the origin looking along +z, its right +x; sources 12 m away or nearer
    // play at full volume, quieter out to 40 m.
    struct Case {
        const char* what;
        bool listener, spatial;
        float pan;
        Vector3 at;
        float left, right;
    };
    const float far = 0.5f * 12 / 24, farthest = 0.5f * 12 / 40;
    const Case cases[] = {
        {"in the middle", false, false, 0, {}, 0.5f, 0.5f},
        {"panned hard left", false, false, -1, {}, 0.5f, 0},
        {"panned half right", false, false, 0.5f, {}, 0.25f, 0.5f},
        {"spatial, no listener: the middle", false, true, 0, {-10, 0, 0}, 0.5f, 0.5f},
        {"spatial, to the right", true, true, 0, {10, 0, 0}, 0, 0.5f},
        {"spatial, ahead and far", true, true, 0, {0, 0, 24}, far, far},
        {"spatial, 20 degrees left: half way", true, true, 0, {-4.104f, 0, 11.276f}, 0.5f, 0.25f},
        {"spatial, beyond the farthest", true, true, 0, {0, 0, 100}, farthest, farthest},
        {"spatial, at the listener", true, true, 0, {}, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        if (c.listener) GameObject::Create("Ears")->AddComponent<AudioListener>();
        AudioSource* source = Speaker(*half, c.at);
        source->pan = c.pan;
        source->spatial = c.spatial;
        source->Play();
        rig.engine.Step(2);
        const size_t last = rig.device->frames() - 1;
        EXPECT_NEAR(rig.device->Left(last), c.left, 1e-3f);
        EXPECT_NEAR(rig.device->Right(last), c.right, 1e-3f);
        EXPECT_NEAR(rig.device->Left(kLate), c.left, 1e-3f) << "a start is heard where it stands at once";
    }
}

TEST(StereoPlacement, AMoveGlidesAndACutSoundDiesAwayWithoutAClick) {
    Rig rig;
    const auto sine = Sine();
    AudioSource* source = Speaker(*sine);
    source->Play();
    rig.engine.Step(3);
    // A sine's own steps are at most this: anything larger is a click.
    const float ownStep = rig.device->LargestStep(kLate + 1, rig.device->frames());
    ASSERT_GT(ownStep, 0.01f);

    source->pan = -1;  // thrown to the left: the right side glides down
    rig.engine.Step();
    source->Stop();  // cut short: it dies away
    rig.engine.Step();
    source->Play();  // and twice over, the second cutting the first
    rig.engine.Step(5);
    source->Play();
    rig.engine.Step(3);
    EXPECT_LT(rig.device->LargestStep(0, rig.device->frames()), ownStep * 1.3f);
    EXPECT_EQ(rig.device->Right(rig.device->frames() - 1), 0.0f);

    // Dying away takes a few milliseconds, not a block: the frame after is silent.
    source->Stop();
    rig.engine.Step(2);
    const size_t stoppedAt = rig.device->frames() - 2 * 735 + kLate;
    EXPECT_NE(rig.device->Left(stoppedAt + 10), 0.0f);
    EXPECT_EQ(rig.device->Left(stoppedAt + AudioMixer::kGlideFrames), 0.0f);
}

TEST(StereoPlacement, FadesRiseAndFallOverTheirTimeAndAFadeOutEndsInAStop) {
    Rig rig;
    const auto half = Level(0.5f);
    AudioSource* source = Speaker(*half);
    source->FadeIn(0.5f);
    EXPECT_TRUE(source->isPlaying());
    rig.engine.Step(15);  // a quarter of a second: half way up
    EXPECT_NEAR(rig.device->Left(rig.device->frames() - 1 - kLate), 0.25f, 0.01f);
    rig.engine.Step(30);
    EXPECT_FLOAT_EQ(source->fade(), 1.0f);
    EXPECT_FLOAT_EQ(rig.device->Left(rig.device->frames() - 1), 0.5f);
    EXPECT_LT(rig.device->LargestStep(0, rig.device->frames()), 0.5f / (0.5f * 44100) * 2);

    source->FadeOut(0.25f);
    rig.engine.Step(6);
    EXPECT_TRUE(source->isFadingOut());
    source->FadeIn(0.25f);  // asked back on the way down: it rises from where it was
    EXPECT_FALSE(source->isFadingOut());
    rig.engine.Step(30);
    EXPECT_FLOAT_EQ(source->fade(), 1.0f);
    source->FadeOut(0.25f);
    rig.engine.Step(16);
    EXPECT_FALSE(source->isPlaying()) << "silent, so stopped";
    EXPECT_NEAR(rig.device->Left(rig.device->frames() - 1), 0.0f, 1e-6f);

    // A source with its own fade-in rises each time it plays.
    source->fadeIn = 0.5f;
    source->Play();
    rig.engine.Step(15);
    EXPECT_NEAR(source->fade(), 0.5f, 0.01f);
}

}  // namespace
}  // namespace bassline
