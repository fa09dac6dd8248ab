// The stage's and the dance floor's lights in the real club: dark while it is silent, flashing
// on the beat of the loop while a record plays (the floor's two lights in turn), dark again when
// the records run out.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/point_light.h"
#include "game/stations/dj_set.h"
#include "game/ui/music_lights.h"
#include "tests/game/customers/club_fixture.h"

namespace bassline {
namespace {

class MusicLightsInClub : public test::ClubWithCustomers {
protected:
    void SetUp() override {
        ClubWithCustomers::SetUp();
        booth = test::Find("Club/Stage/DJSet")->GetComponent<DJSet>();
        follower = test::Find("Club/Stage/MusicLights")->GetComponent<MusicLights>();
        ASSERT_TRUE(booth && follower);
        stage = test::Find("Club/Stage/StageLight")->GetComponent<PointLight>();
        pink = test::Find("Club/UnlockDanceFloor/DanceFloor/FloorLightPink")->GetComponent<PointLight>();
        cyan = test::Find("Club/UnlockDanceFloor/DanceFloor/FloorLightCyan")->GetComponent<PointLight>();
        ASSERT_TRUE(stage && pink && cyan);
    }
    bool AllDark() const { return stage->intensity == 0 && pink->intensity == 0 && cyan->intensity == 0; }

    DJSet* booth = nullptr;
    MusicLights* follower = nullptr;
    PointLight *stage = nullptr, *pink = nullptr, *cyan = nullptr;
};

TEST_F(MusicLightsInClub, FlashOnTheBeatWhileARecordPlaysAndGoDarkWhenTheMusicStops) {
    constexpr float kStageBrightest = 9;  // as the club places it
    engine.Step(2);
    EXPECT_TRUE(AllDark()) << "the club starts silent";

    booth->singleRecordDuration = 4;
    GiveDrink(EOrderType::record);
    WarpPlayer({9.7f, 0, 1.3f});
    ASSERT_TRUE(engine.StepUntil([] { return DJSet::IsMusicOn(); }).held);
    const AudioClip& loop = *booth->music->clip;
    const float beat = static_cast<float>(loop.barSamples() / 4.0 / loop.frequency());

    // Two seconds of music: the stage light rises at once on each beat and dies away after it.
    engine.Step();
    std::vector<float> flashes;
    float previous = stage->intensity, brightest = 0, dimmest = 1e9f;
    bool turnAbout = true;
    for (int frame = 1; frame <= 120; ++frame) {
        engine.Step();
        ASSERT_TRUE(DJSet::IsMusicOn());
        brightest = std::max(brightest, stage->intensity);
        dimmest = std::min(dimmest, stage->intensity);
        if (stage->intensity > previous + 1) {
            flashes.push_back(static_cast<float>(frame) / 60);
            turnAbout = turnAbout && pink->intensity > cyan->intensity;  // the cyan one flashes off the beat
        }
        previous = stage->intensity;
    }
    ASSERT_GE(flashes.size(), 3u);
    const float between = (flashes.back() - flashes.front()) / static_cast<float>(flashes.size() - 1);
    EXPECT_NEAR(between, beat, 1.0f / 60) << "one flash a beat";
    EXPECT_GT(brightest, 0.8f * kStageBrightest);
    EXPECT_LE(brightest, kStageBrightest);
    EXPECT_LT(dimmest, 0.5f * kStageBrightest);
    EXPECT_GT(dimmest, 0) << "never dark while the music plays";
    EXPECT_TRUE(turnAbout) << "the floor's lights take turns";

    ASSERT_TRUE(engine.StepUntil([] { return !DJSet::IsMusicOn(); }).held);
    engine.Step();
    EXPECT_TRUE(AllDark()) << "the music stopped";
}

}  // namespace
}  // namespace bassline
