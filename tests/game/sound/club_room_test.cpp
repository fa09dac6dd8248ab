// The room around the player: the crowd under everything; while the booth is silent the street's
// music through the walls and a call for records now and then, until a record plays; and each
// effect heard from where it happens, seen from the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_capture.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/transform.h"
#include "game/events/gameplay_events.h"
#include "game/sound/game_sounds.h"
#include "game/stations/dj_set.h"
#include "tests/game/customers/club_fixture.h"

namespace bassline {
namespace {

// Keeps every frame the mixer plays, each side apart.
class Capture : public AudioCapture {
public:
    void Write(const float* interleaved, size_t frames) override { samples.insert(samples.end(), interleaved, interleaved + 2 * frames); }
    size_t frames() const { return samples.size() / 2; }
    // RMS of one side (0 left, 1 right) from `first` on.
    double Rms(size_t first, int side) const {
        double energy = 0;
        for (size_t f = first; f < frames(); ++f) energy += double(samples[2 * f + side]) * samples[2 * f + side];
        return frames() > first ? std::sqrt(energy / static_cast<double>(frames() - first)) : 0;
    }
    std::vector<float> samples;
};

class ClubRoom : public test::ClubWithCustomers {
protected:
    void SetUp() override {
        ClubWithCustomers::SetUp();
        sounds = GameSounds::instance.get();
        ASSERT_TRUE(sounds && sounds->ambienceSource && sounds->outsideMusicSource);
        engine->GetSystem<AudioSystem>()->mixer().SetCapture(&capture);
    }
    void TearDown() override { engine->GetSystem<AudioSystem>()->mixer().SetCapture(nullptr); }
    int Calls() const { return sounds->count(GameSound::NoMusicWarning); }

    GameSounds* sounds = nullptr;
    Capture capture;
};

TEST_F(ClubRoom, WhileTheBoothIsSilentTheStreetPlaysUnderTheCrowdAndTheCallComesBackUntilARecordPlays) {
    AudioSource* crowd = sounds->ambienceSource.get();
    AudioSource* street = sounds->outsideMusicSource.get();
    EXPECT_TRUE(crowd->isPlaying());
    EXPECT_TRUE(street->isPlaying()) << "the level opens with the booth silent";
    EXPECT_EQ(street->bus, AudioBus::Music);
    // The call: two seconds in, then every eight while the booth stays silent.
    engine.StepSeconds(1.8f);
    EXPECT_EQ(Calls(), 0);
    engine.StepSeconds(0.3f);
    EXPECT_EQ(Calls(), 1);
    engine.StepSeconds(8);
    EXPECT_EQ(Calls(), 2);
    // Never silent meanwhile: each second of the mix is above a quiet floor.
    for (size_t second = 0; second + 44100 <= capture.frames(); second += 44100) {
        double energy = 0;
        for (size_t i = 2 * second; i < 2 * (second + 44100); ++i) energy += double(capture.samples[i]) * capture.samples[i];
        EXPECT_GT(std::sqrt(energy / (2 * 44100.0)), 0.02) << "at " << second / 44100 << " s";
    }

    // A record on the deck: the street fades out under it, the calls stop, the crowd plays on.
    auto* booth = test::Find("Club/Stage/DJSet")->GetComponent<DJSet>();
    GiveDrink(EOrderType::record);
    WarpPlayer({9.7f, 0, 1.3f});
    engine.StepUntil([&] { return static_cast<bool>(booth->activeRecord); });
    EXPECT_TRUE(street->isFadingOut());
    engine.StepSeconds(1);
    EXPECT_FALSE(street->isPlaying());
    const int calls = Calls();
    engine.StepSeconds(booth->singleRecordDuration - 2);
    EXPECT_EQ(Calls(), calls);
    EXPECT_TRUE(crowd->isPlaying());
    // It runs out: the street comes back.
    engine.StepUntil([&] { return !DJSet::IsMusicOn(); });
    engine.Step();
    EXPECT_TRUE(street->isPlaying());
    EXPECT_FALSE(street->isFadingOut());
}

TEST_F(ClubRoom, AnEffectIsHeardFromWhereItHappensSeenFromTheCamera) {
    const AudioListener* ears = engine->GetSystem<AudioSystem>()->mixer().listener();
    ASSERT_NE(ears, nullptr) << "the play camera listens";
    sounds->ambienceSource->Stop();  // the effect alone
    sounds->outsideMusicSource->Stop();
    sounds->noMusicWarningInterval = 0;
    engine.Step();
    const Transform& camera = *ears->transform();
    // On the floor some 15 m ahead of the camera, 12 m to its side.
    Vector3 ahead = camera.forward();
    ahead.y = 0;
    ahead = glm::normalize(ahead);
    Vector3 side = camera.right();
    side.y = 0;
    side = glm::normalize(side);
    Vector3 front = camera.position() + 15.0f * ahead;
    front.y = 0;
    struct Case {
        const char* what;
        float towardsRight;  // metres along the camera's right
        bool louderLeft, louderRight;
    };
    for (const Case& c : {Case{"to the left", -12, true, false}, Case{"in front", 0, false, false},
                          Case{"to the right", 12, false, true}}) {
        SCOPED_TRACE(c.what);
        const size_t from = capture.frames();
        GameplayEvents::OnVomit.Raise(front + c.towardsRight * side);
        engine.StepSeconds(0.6f);
        const double left = capture.Rms(from, 0), right = capture.Rms(from, 1);
        ASSERT_GT(left + right, 0.02);
        if (c.louderLeft) {
            EXPECT_GT(left, 3 * right);
        } else if (c.louderRight) {
            EXPECT_GT(right, 3 * left);
        } else {
            EXPECT_NEAR(left / right, 1.0, 0.1);
        }
    }
    EXPECT_EQ(sounds->count(GameSound::Vomit), 3);
}

}  // namespace
}  // namespace bassline
