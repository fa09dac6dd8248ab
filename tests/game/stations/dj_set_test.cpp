// The DJ booth of the real club: records from the player's tray onto the plate, playing them,
// the music flag the dancers read, the run-out, the hint arrows, the floor and the upgrades.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/fx/particle_system.h"
#include "engine/platform/haptics.h"
#include "engine/render/mesh_renderer.h"
#include "game/flow/game_manager.h"
#include "game/stations/dj_set.h"
#include "game/ui/ui_manager.h"
#include "tests/game/customers/club_fixture.h"

namespace bassline {
namespace {

test::TestEngineOptions FreshPlayer() {
    test::TestEngineOptions options;
    options.freshPlayer = true;  // the arrows wait for the first run's tutorial
    return options;
}

// The tests put items on the player's tray, warp the player to the booth and step frames. The
// booth does the rest by itself: a record goes from the tray to takenRecord, the plate, and then
// to activeRecord, the turntable.
class DJBooth : public test::ClubWithCustomers {
protected:
    DJBooth() : ClubWithCustomers(FreshPlayer()) {}

    void SetUp() override {
        // The base builds the club, so it has to run before the booth can be found.
        ClubWithCustomers::SetUp();
        booth = test::Find("Club/Stage/DJSet")->GetComponent<DJSet>();
        ASSERT_TRUE(booth && booth->music && booth->djAnimator);
    }

    // Returns Refs, not raw pointers: a Ref to a destroyed object tests false, which lets a test
    // see that a played record is gone.
    std::vector<Ref<GameObject>> GiveRecords(int count) {
        std::vector<Ref<GameObject>> records;
        for (int i = 0; i < count; ++i) records.emplace_back(GiveDrink(EOrderType::record)->gameObject());
        return records;
    }
    // In front of the booth, within reach of the plate.
    void PlayerAtBooth() { WarpPlayer({9.7f, 0, 1.3f}); }
    static bool MusicOn() { return DJSet::IsMusicOn(); }
    bool IndicatorShown() const { return UIManager::instance->isNoMusicShown(); }
    // The material every tile of a group shows, or null when they differ.
    static const Material* GroupMaterial(const std::vector<Ref<MeshRenderer>>& tiles) {
        // Materials are compared by address with the first tile's, so the group must hold at least
        // one tile.
        const Material* shown = tiles.front()->sharedMaterial();
        for (const Ref<MeshRenderer>& tile : tiles)
            if (tile->sharedMaterial() != shown) return nullptr;
        return shown;
    }

    DJSet* booth = nullptr;
};

TEST_F(DJBooth, TheGameStartsSilentWithTheIndicatorAndOnePulseAndTheArrowsWaitForTheTutorial) {
    EXPECT_FALSE(MusicOn());
    EXPECT_FALSE(booth->music->isPlaying());
    EXPECT_TRUE(IndicatorShown());
    EXPECT_EQ(Haptics::warningCount(), 1);
    EXPECT_EQ(booth->djAnimator->currentState(), "DjIdle");
    EXPECT_EQ(GroupMaterial(booth->tileA), booth->tileMaterialDefault.get());
    EXPECT_EQ(GroupMaterial(booth->tileB), booth->tileMaterialDefault.get());
    for (const Ref<ParticleSystem>& light : booth->musicOnParticles) EXPECT_FALSE(light->isPlaying());
    engine.StepSeconds(2.0f);
    EXPECT_EQ(Haptics::warningCount(), 1) << "the run-out runs once";
    EXPECT_FALSE(booth->jukeboxArrow->activeSelf()) << "held back during the tutorial";

    // Setting the flag directly stands for finishing the tutorial; the hints then follow the tray
    // and the turntable within two frames.
    GameManager::instance->isTutorialOver = true;
    engine.Step(2);
    EXPECT_TRUE(booth->jukeboxArrow->activeSelf()) << "first to the record source";
    EXPECT_FALSE(booth->djArrow->activeSelf());
    GiveRecords(1);
    engine.Step(2);
    EXPECT_FALSE(booth->jukeboxArrow->activeSelf());
    EXPECT_TRUE(booth->djArrow->activeSelf()) << "then to the booth";
    PlayerAtBooth();
    engine.StepUntil([&] { return static_cast<bool>(booth->activeRecord); });
    engine.Step(2);
    EXPECT_FALSE(booth->djArrow->activeSelf()) << "gone once a record plays";
}

TEST_F(DJBooth, ThreeRecordsKeepTheMusicUpWithoutAGapPleaseTheDancersAndRunOutOnce) {
    // A short record keeps the run to 3 x 2.4 = 7.2 s.
    booth->singleRecordDuration = 2;
    CustomerStateManager* dancer = SendTo(DancePlace());
    // The dancer arrives while the club is still silent, since the records are handed out only
    // afterwards. Its check must then fall within the music.
    engine.StepUntil([&] { return dancer->currentState != &dancer->customerGoToActionState; });
    ASSERT_EQ(dancer->currentState->Name(), std::string("CustomerDanceState"));
    std::vector<Ref<GameObject>> records = GiveRecords(3);
    PlayerAtBooth();

    const float lead = engine.StepUntil([&] { return MusicOn(); }).seconds;
    ASSERT_LT(lead, 0.25f) << "a player who walks up waits at most a check for the first record";
    const float onAt = Time::time();
    EXPECT_FALSE(IndicatorShown());
    // Just past the 0.3 s lead-in, so the source, the animation and the lights have had time to
    // start.
    engine.StepSeconds(0.35f);
    EXPECT_TRUE(booth->music->isPlaying()) << "after the 0.3 s lead-in";
    EXPECT_EQ(booth->djAnimator->currentState(), "DjDance");
    EXPECT_TRUE(booth->musicOnParticles[1]->isPlaying());

    // The floor: the groups show the two flashing colours and swap them once a second.
    const Material* a = GroupMaterial(booth->tileA);
    const Material* b = GroupMaterial(booth->tileB);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(a, booth->tileMaterialDefault.get());
    // The two looks are one beat apart, so one swap lies between them and each group must show the
    // other's former material.
    engine.StepSeconds(1.0f);
    EXPECT_EQ(GroupMaterial(booth->tileA), b);
    EXPECT_EQ(GroupMaterial(booth->tileB), a);

    engine.StepUntil([&] { return !MusicOn(); });
    // 3 x (0.3 + 2.0 + 0.1) = 7.2 s. A flag that dropped between records would end the wait early
    // and fail here.
    EXPECT_NEAR(Time::time() - onAt, 3 * (0.3f + 2.0f + 0.1f), 1.5f / 60) << "up without a gap from the first check";
    EXPECT_FALSE(booth->music->isPlaying()) << "stops with the flag";
    EXPECT_TRUE(IndicatorShown());
    EXPECT_EQ(Haptics::warningCount(), 2) << "one pulse for the run-out; none between the records";
    EXPECT_EQ(booth->djAnimator->currentState(), "DjIdle");

    EXPECT_EQ(dancer->currentState, &dancer->customerSatisfactionState) << "music at its check";
    // This holds only while the dancer's throw is the sole source of pickups in the club.
    EXPECT_EQ(CountMoneyPickups(), dancer->moneyThrowCounts.dance);
    // A full beat of 1 s and a small margin, so the tiles are back to their default however late
    // in a beat the music stopped.
    engine.StepSeconds(1.05f);  // the floor's last beat ends
    for (const Ref<GameObject>& record : records) EXPECT_FALSE(record) << "every record played is destroyed";
    EXPECT_TRUE(booth->takenRecord.empty());
    EXPECT_EQ(GroupMaterial(booth->tileA), booth->tileMaterialDefault.get());
    for (const Ref<ParticleSystem>& light : booth->musicOnParticles) EXPECT_FALSE(light->isPlaying());
}

TEST_F(DJBooth, ThePlateHoldsItsPlacesAndTakesNoDrinks) {
    // Far longer than the test, so no record ends and frees a place while the counts are taken.
    booth->singleRecordDuration = 100;
    GiveDrink(EOrderType::red);
    GiveDrink(EOrderType::blue);
    PlayerAtBooth();
    engine.StepSeconds(2.0f);
    EXPECT_EQ(player->stackedBeverages.size(), 2u) << "drinks stay on the tray";
    EXPECT_TRUE(booth->takenRecord.empty());
    EXPECT_FALSE(MusicOn());

    // The drinks would stay on the tray for good, so they are cleared to leave only records in the
    // count below.
    player->RemoveAllBeverages();
    GiveRecords(5);
    // The peak is taken every frame, because an overfull plate that emptied again would not show
    // at the end.
    size_t most = 0;
    for (int frame = 0; frame < 180; ++frame) {
        engine.Step();
        most = std::max(most, booth->takenRecord.size());
    }
    EXPECT_EQ(most, 3u) << "never more than the plate's places";
    // The five records split into one on the turntable, three on the plate and one on the tray.
    EXPECT_EQ(booth->takenRecord.size(), 3u);
    EXPECT_TRUE(booth->activeRecord) << "one on the turntable";
    EXPECT_EQ(player->stackedBeverages.size(), 1u) << "the fifth waits on the tray";
    // Each record on the plate went to the place of its turn.
    for (size_t i = 0; i < booth->takenRecord.size(); ++i) {
        EXPECT_EQ(booth->takenRecord[i]->transform()->parent(), booth->djPlateTransform.get());
        // Both sides are world positions, although the record is now a child of the plate.
        EXPECT_NEAR(glm::distance(booth->takenRecord[i]->transform()->position(), booth->stackPositions[i]), 0.0f, 1e-4f);
    }
}

TEST_F(DJBooth, UpgradesAddPlacesAndLengthenTheNextRecordNotTheOneThatPlays) {
    // The sums below start from this height: 3 + 2 = 5 places, and 1 + 1.5 = 2.5 s.
    ASSERT_EQ(booth->stackHeight, 3);
    booth->singleRecordDuration = 1;
    GiveRecords(2);
    PlayerAtBooth();
    engine.StepUntil([&] { return static_cast<bool>(booth->activeRecord); });
    // The upgrade must come with one record playing and one still waiting, so that the old and the
    // new duration can both be measured.
    engine.StepUntil([&] { return booth->takenRecord.size() == 1; });
    booth->SetDJSetStats(2, 1.5f);
    EXPECT_EQ(booth->stackHeight, 5);
    EXPECT_FLOAT_EQ(booth->singleRecordDuration, 2.5f);
    ASSERT_EQ(booth->stackPositions.size(), 5u);
    // Place i lies at stackOffset + i x stackPositionDensity above the plate, so place 0 is raised
    // by the offset alone. All five are checked, the three old ones included.
    const Vector3 plate = booth->djPlateTransform->position();
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(glm::distance(booth->stackPositions[i],
                                  plate + Vector3(0, booth->stackPositionDensity * static_cast<float>(i) + booth->stackOffset, 0)),
                    0.0f, 1e-5f);

    const float firstLeft = engine.StepUntil([&] { return !booth->activeRecord; }).seconds;
    // The time on the turntable is the duration plus 0.1 s, here 1.1 s; the 0.3 s lead-in is not
    // part of it.
    EXPECT_NEAR(firstLeft, 1.0f + 0.1f, 1.5f / 60) << "the record playing keeps its time";
    // Waits out the gap before the second record, so that only its own 2.5 + 0.1 = 2.6 s is timed.
    engine.StepUntil([&] { return static_cast<bool>(booth->activeRecord); });
    const float second = engine.StepUntil([&] { return !booth->activeRecord; }).seconds;
    EXPECT_NEAR(second, 2.5f + 0.1f, 1.5f / 60) << "the next one plays the new time";
}

TEST_F(DJBooth, TheTravellingLightCrossesToTheBallEverySecondAndShinesOnlyWithMusic) {
    ParticleSystem* comet = booth->musicOnParticles.front().get();
    const Vector3 end = booth->ballParticleTransform->position();
    // Somewhere in its trip now; find the start of the next one.
    float last = glm::distance(comet->transform()->position(), end);
    // The distance shrinks along a trip, so a growth of more than 0.5 in one frame means the light
    // has jumped back to its start. The limit of 120 frames covers two trips of 1 s.
    for (int frame = 0; frame < 120 && glm::distance(comet->transform()->position(), end) <= last + 0.5f; ++frame) {
        last = glm::distance(comet->transform()->position(), end);
        engine.Step();
    }
    const Vector3 start = comet->transform()->position();
    // Also catches a loop that ended at its frame limit without seeing a jump.
    ASSERT_GT(glm::distance(start, end), 1.0f) << "back at the booth";
    engine.StepSeconds(0.5f);
    // The midpoint is right only for a light that moves at a constant speed.
    EXPECT_NEAR(glm::distance(comet->transform()->position(), glm::mix(start, end, 0.5f)), 0.0f, 0.15f) << "halfway at 0.5 s";
    EXPECT_FALSE(comet->isPlaying()) << "dark while the club is silent";

    GiveRecords(1);
    PlayerAtBooth();
    engine.StepSeconds(1.5f);
    EXPECT_TRUE(MusicOn());
    // A trip that began in silence may stay dark to its end, so another second is given for a new
    // one to start with the music on. The record keeps its default duration, which must outlast
    // these 2.5 s.
    engine.StepSeconds(1.0f);
    EXPECT_TRUE(comet->isPlaying()) << "each trip starts lit while the music plays";
}

}  // namespace
}  // namespace bassline
