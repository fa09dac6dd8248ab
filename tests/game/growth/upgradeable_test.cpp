// Upgrade points: levels restored from their design, steps of 5, the pause after a purchase,
// the panel each kind of point asks for, and points inside parts of the club still locked.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/growth/growth_scene.h"
#include "game/growth/upgradeable_ui.h"
#include "game/stations/dj_set.h"

namespace bassline {
namespace {

using Upgrading = test::GrowthScene;

// Callers assert the result before using it, since a point may have no bartender.
Bartender* BarOf(const Upgradeable& point) { return point.bartender.get(); }

TEST_F(Upgrading, ALevelRestoredAsTwoRebuildsTheCounterFromItsDesignedStats) {
    // The level is planted before the first frame, as a restored save would have it, and the
    // designed stats are read before that frame changes them.
    barUpgrade->upgradeLevel = 2;
    Bartender* bar = BarOf(*barUpgrade);
    ASSERT_TRUE(bar);
    const int32_t layers = bar->spawnPoints.y;
    const float interval = bar->beverageSpawnInterval;
    engine.Step();
    // Level 2 stands for three increments on top of the design, because level 0 already counts as
    // one: three more layers, and 3 * 0.5 off the interval. The price follows the same count, 3 *
    // 12 = 36.
    EXPECT_EQ(bar->spawnPoints.y, layers + 3);
    EXPECT_FLOAT_EQ(bar->beverageSpawnInterval, interval - 1.5f);
    EXPECT_EQ(bar->beverageSpawnPositions.size(), static_cast<size_t>(bar->spawnPoints.x * (layers + 3)));
    EXPECT_EQ(barUpgrade->MoneyCost(), 3 * 12);
    EXPECT_EQ(barUpgrade->upgradeableUI->costText->text, "36");
}

TEST_F(Upgrading, TheBoothsPointAddsPlacesAndRecordTimeForEveryLevelFromItsDesign) {
    auto* booth = test::Find("Booth")->GetComponent<Upgradeable>();
    booth->upgradeLevel = 1;
    engine.Step();
    ASSERT_TRUE(booth->djSet);
    // Level 1 gives two increments: 3 + 2 * 2 = 7 places, with the position list rebuilt to match,
    // and 10 + 2 * 5 = 20 for a record.
    EXPECT_EQ(booth->djSet->stackHeight, 3 + 2 * 2);
    EXPECT_EQ(booth->djSet->stackPositions.size(), 7u);
    EXPECT_FLOAT_EQ(booth->djSet->singleRecordDuration, 10 + 2 * 5);
    EXPECT_EQ(booth->MoneyCost(), 40);
}

TEST_F(Upgrading, PriceTwelveTakesThreeStepsOfFiveThenWaitsThreeSecondsBeforeTheNextLevel) {
    engine.Step();
    EXPECT_EQ(barUpgrade->MoneyCost(), 12);
    StandAt(PayPoint(*barUpgrade));
    ASSERT_TRUE(engine.StepUntil([&] { return barUpgrade->upgradeLevel == 1; }, 3).held);
    EXPECT_EQ(money->MoneyAmount(), 88) << "5, 5 and the 2 left: the price it shows, no more";
    EXPECT_EQ(barUpgrade->MoneyCost(), 24);
    EXPECT_EQ(barUpgrade->upgradeableUI->costText->text, "24");
    EXPECT_TRUE(test::Find("Hud/ProducerPanel")->activeSelf());
    EXPECT_FALSE(test::Find("Hud/PlayerPanel")->activeSelf());

    // Moved off the point so that nothing is paid while the panel plays out.
    StandAt(PayPoint(*barUpgrade) + Vector3(4, 0, 0));
    engine.StepSeconds(2.6f);
    EXPECT_FALSE(test::Find("Hud/ProducerPanel")->activeSelf()) << "the panel pops three times, then hides";

    StandAt(PayPoint(*barUpgrade));  // back on the point: the pause comes first
    // The 2.6 seconds spent away do not count towards the pause, or paying would have resumed by
    // now. 2.9 and then 3.2 seconds on the point bracket the three-second wait.
    engine.StepSeconds(2.9f);
    EXPECT_EQ(money->MoneyAmount(), 88) << "still pausing";
    engine.StepSeconds(0.3f);
    EXPECT_LT(money->MoneyAmount(), 88) << "paying again";
}

TEST_F(Upgrading, ThePlayersPointRaisesThePlayerAndAsksForThePlayersPanel) {
    // The player holds its manager through a more general type, and the cast reaches
    // `stackHeight`.
    auto* carrier = dynamic_cast<WorkerStateManager*>(player->workerStateManager.get());
    engine.Step();
    EXPECT_EQ(playerUpgrade->workerStateManager.get(), carrier) << "found above the point";
    EXPECT_EQ(carrier->stackHeight, 3 + 1) << "level 0 is one increment";
    StandAt(PayPoint(*playerUpgrade));
    ASSERT_TRUE(engine.StepUntil([&] { return playerUpgrade->upgradeLevel == 1; }, 3).held);
    // The price of 10 is two full steps of 5. Level 1 then counts as two increments, giving a
    // stack of 3 + 2 and a speed of 3.5.
    EXPECT_EQ(money->MoneyAmount(), 90);
    EXPECT_EQ(carrier->stackHeight, 5);
    EXPECT_FLOAT_EQ(PlayerAgent()->speed(), 2.5f + 2 * 0.5f);
    EXPECT_TRUE(test::Find("Hud/PlayerPanel")->activeSelf());
    EXPECT_FALSE(test::Find("Hud/WorkerPanel")->activeSelf());
}

TEST_F(Upgrading, APointInsideALockedPartOfTheClubTakesNothingUntilItIsBought) {
    engine.Step();
    ASSERT_TRUE(BarOf(*lockedBarUpgrade)) << "found while inactive";
    StandAt(PayPoint(*lockedBarUpgrade));
    engine.StepSeconds(2);
    EXPECT_EQ(money->MoneyAmount(), 100);
    EXPECT_EQ(lockedBarUpgrade->upgradeLevel, 0);

    // A cost of zero buys the surrounding part without touching the balance, so the 5 missing
    // below is the point's own price, paid in one step.
    second->SetUnlockCost(0);
    StandAt(PayPoint(*lockedBarUpgrade));
    ASSERT_TRUE(engine.StepUntil([&] { return lockedBarUpgrade->upgradeLevel == 1; }, 2).held);
    EXPECT_EQ(money->MoneyAmount(), 95);
}

TEST_F(Upgrading, TooLittleMoneyPaysNothing) {
    engine.Step();
    // 4 is short of one step of 5, so nothing is taken and the whole price of 12 still stands.
    money->SetMoneyAmount(4);
    StandAt(PayPoint(*barUpgrade));
    engine.StepSeconds(1);
    EXPECT_EQ(money->MoneyAmount(), 4);
    EXPECT_EQ(barUpgrade->MoneyCost(), 12);
}

}  // namespace
}  // namespace bassline
