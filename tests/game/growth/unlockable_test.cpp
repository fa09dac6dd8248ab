// Buying parts of the club on pay pads: steps of 3, the chain, the VIP area, refused payments,
// bad prices and the win once everything is bought.
#include <gtest/gtest.h>

#include "engine/content/content_error.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/growth/growth_scene.h"
#include "game/growth/level_win_checker.h"
#include "game/growth/unlockable_ui.h"

namespace bassline {
namespace {

using Unlocking = test::GrowthScene;

// Reads the label instead of the cost itself, so a price that changes without its text being
// refreshed fails the test.
std::string PriceText(const Unlockable& pad) { return pad.unlockableUI->costText->text; }

// Price, steps (of 3, the last one only what is left), balance after, remaining price after.
struct PriceCase {
    // The player starts with 100, so `balance` is 100 minus `price`: a price of 10 goes as 3, 3, 3
    // and 1 and leaves 90.
    int32_t price, steps, balance, rest;
};

// GoogleTest builds a new fixture for each price, so no payment or unlocked pad carries over from
// one case to the next.
class PayingOff : public test::GrowthScene, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(PayingOff, StandingStillPaysInStepsOfThreeThenShowsTheThingAndOpensTheChain) {
    const PriceCase c = GetParam();
    first->unlockCost = c.price;
    first->designedCost = c.price;  // as if designed so (it is taken on creation)
    engine.Step();
    EXPECT_EQ(PriceText(*first), std::to_string(c.price));
    EXPECT_FALSE(first->mainParent->activeSelf());
    EXPECT_TRUE(first->unlockParent->activeSelf());
    EXPECT_FALSE(second->unlockParent->activeSelf()) << "locked: no pad";

    StandAt(PayPoint(*first));
    ASSERT_TRUE(engine.StepUntil([&] { return first->isUnlocked; }, 5).held);
    // Four full steps for a price of 10 would take 12 and leave 88; the last step must shrink to
    // the 1 still owed.
    EXPECT_EQ(money->MoneyAmount(), c.balance) << "the pad takes the price it shows, no more";
    EXPECT_EQ(first->UnlockCost(), c.rest);
    EXPECT_EQ(PriceText(*first), std::to_string(c.rest));
    EXPECT_EQ(first->attachedUnlockType, EUnlockType::Unlocked);
    EXPECT_TRUE(first->mainParent->activeSelf());
    EXPECT_FALSE(first->unlockParent->activeSelf());

    EXPECT_EQ(second->attachedUnlockType, EUnlockType::Unlockable) << "next in the chain";
    EXPECT_TRUE(second->unlockParent->activeSelf());
    EXPECT_EQ(done->attachedUnlockType, EUnlockType::Unlocked) << "an unlocked member is left alone";
    EXPECT_EQ(done->PaymentRoutines(), 0);
    // The player is still standing on the bought pad here, so checking the balance again shows
    // that a paid pad stops charging, and the wait gives its routine time to finish.
    engine.StepSeconds(1);  // past the last step's wait
    EXPECT_EQ(first->PaymentRoutines(), 0) << "ends once paid";
    EXPECT_EQ(money->MoneyAmount(), c.balance) << "nothing more is taken";
}

// 9 and 3 divide evenly into steps of 3, with 3 as the single-step case; 10 and 11 end on a short
// step of 1 and of 2.
INSTANTIATE_TEST_SUITE_P(Prices, PayingOff,
                         ::testing::Values(PriceCase{9, 3, 91, 0}, PriceCase{10, 4, 90, 0}, PriceCase{11, 4, 89, 0},
                                           PriceCase{3, 1, 97, 0}));

TEST_F(Unlocking, EachStepFliesMoneyIntoThePadAndTheThingPunchesInWhenPaid) {
    engine.Step();
    Transform* payPoint = first->unlockPosition.get();
    StandAt(PayPoint(*first));
    engine.Step(2);
    // One step of 3 has left the balance of 100 after these few frames, so the first payment comes
    // almost as soon as the player stands there.
    ASSERT_EQ(money->MoneyAmount(), 97);
    ASSERT_GE(payPoint->childCount(), 1) << "a money stack flies under the pay point";
    const Vector3 flying = payPoint->GetChild(0)->localPosition();
    engine.Step(10);
    // Comparing two distances to the target, instead of exact positions, leaves the speed and
    // curve of the flight free to change.
    EXPECT_LT(glm::distance(payPoint->GetChild(0)->localPosition(), Vector3(0, 0.5f, 0)),
              glm::distance(flying, Vector3(0, 0.5f, 0)))
        << "on its way to half a unit above the pad";

    ASSERT_TRUE(engine.StepUntil([&] { return first->isUnlocked; }, 5).held);
    Transform* thing = first->mainParent->transform();
    // The scale is read twice: a few frames after the purchase, while the thing is swollen, and
    // half a second later, when it must be back at its own size.
    engine.Step(6);
    EXPECT_GT(thing->localScale().x, 1.05f) << "the punch";
    engine.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(thing->localScale().x, 1.0f);
}

TEST_F(Unlocking, TheFillShowsThePartPaid) {
    first->unlockCost = 30;
    first->designedCost = 30;  // as if designed so (it is taken on creation)
    engine.Step();
    RectTransform* fill = first->unlockableUI->progressFill.get();
    EXPECT_FALSE(fill->gameObject()->activeSelf()) << "nothing paid yet";
    // 15 pays five steps of 3 and then runs out, leaving 15 of the designed 30 unpaid. The fill is
    // the paid share of the designed price: (30 - 15) / 30 = 0.5.
    money->SetMoneyAmount(15);
    StandAt(PayPoint(*first));
    engine.StepSeconds(2);
    EXPECT_EQ(first->UnlockCost(), 15);
    EXPECT_TRUE(fill->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.5f);
}

TEST_F(Unlocking, TooLittleMoneyPaysNothingAndThePadKeepsWaiting) {
    engine.Step();
    // 2 is less than one step of 3, and the pad does not take it as a part payment.
    money->SetMoneyAmount(2);
    StandAt(PayPoint(*first));
    engine.StepSeconds(2);
    EXPECT_EQ(money->MoneyAmount(), 2);
    EXPECT_EQ(first->UnlockCost(), 9);
    // The routine must outlive the lack of money: the player does not step off and on again before
    // the balance rises to 20, from which the price of 9 leaves 11.
    EXPECT_EQ(first->PaymentRoutines(), 1);
    money->SetMoneyAmount(20);
    ASSERT_TRUE(engine.StepUntil([&] { return first->isUnlocked; }, 3).held) << "the same routine pays once money comes";
    EXPECT_EQ(money->MoneyAmount(), 11);
}

TEST_F(Unlocking, WalkingAcrossThePadPaysNothing) {
    engine.Step();
    const Vector3 pad = PayPoint(*first);
    StandAt(pad - Vector3(0, 0, 4));
    // The pad charges a player who stands still, so this flag is what keeps the crossing free. No
    // stick is driven in the test, so it is set by hand.
    player->isMoving = true;  // a finger on the stick, as the joystick sets it
    PlayerAgent()->SetDestination(pad + Vector3(0, 0, 4));
    float closest = 100;
    for (int frame = 0; frame < 240; ++frame) {
        engine.Step();
        closest = std::min(closest, glm::distance(player->transform()->position(), pad));
    }
    // Without this check the test would also pass if the player had stopped short of the pad and
    // so had no chance to pay.
    EXPECT_LT(closest, 0.5f) << "the walk crossed the pad";
    EXPECT_EQ(money->MoneyAmount(), 100);
    EXPECT_EQ(first->UnlockCost(), 9);
}

TEST_F(Unlocking, AMemberAlreadyForSaleGetsASecondRoutineAndIsPaidFasterButOnlyOnce) {
    // Set before the first frame, so the pad starts one routine of its own at startup; buying
    // `first` then opens the chain and starts another on the same pad.
    second->attachedUnlockType = EUnlockType::Unlockable;
    engine.Step();
    EXPECT_EQ(second->PaymentRoutines(), 1);
    StandAt(PayPoint(*first));
    ASSERT_TRUE(engine.StepUntil([&] { return first->isUnlocked; }, 5).held);
    EXPECT_EQ(second->PaymentRoutines(), 2);
    StandAt(PayPoint(*second));
    ASSERT_TRUE(engine.StepUntil([&] { return second->isUnlocked; }, 5).held);
    // Both routines draw on one remaining price, so the steps 3, 3, 3 and 1 are shared between
    // them: 91 - 10 = 81, not 71.
    EXPECT_EQ(money->MoneyAmount(), 91 - 10) << "price 10: four steps, the last of 1, however many routines";
    engine.StepSeconds(1);  // past the last steps' waits
    EXPECT_EQ(second->PaymentRoutines(), 0);
}

TEST_F(Unlocking, TwoLoungesBothOpenTheVipAreaAndNoOtherArea) {
    constexpr int32_t kOtherAreas = 0b10001;  // Walkable and an area of no concern
    PlayerAgent()->SetAreaMask(kOtherAreas);
    vipA->attachedUnlockType = EUnlockType::Unlocked;
    vipB->attachedUnlockType = EUnlockType::Unlocked;
    engine.Step();
    // The VIP area is bit 1 and has to be merged in with OR. Adding its value once for each lounge
    // would carry into the next bit: 17 + 2 + 2 = 21, or 0b10101, instead of 19, or 0b10011.
    EXPECT_EQ(PlayerAgent()->areaMask(), kOtherAreas | 0b10);
}

TEST_F(Unlocking, TheLoungeOpensToThePlayerOnlyWhenBought) {
    engine.Step();
    EXPECT_EQ(PlayerAgent()->areaMask(), 1);
    // Being for sale must not open the area. The mask gains bit 1 with the purchase, which costs 6
    // here.
    vipA->SetAttachedUnlockType(EUnlockType::Unlockable);
    StandAt(PayPoint(*vipA));
    ASSERT_TRUE(engine.StepUntil([&] { return vipA->isUnlocked; }, 5).held);
    EXPECT_EQ(PlayerAgent()->areaMask(), 0b11);
    EXPECT_EQ(money->MoneyAmount(), 94);
}

TEST_F(Unlocking, ALevelIsWonWhenItsLastUnlockableIsBought) {
    for (Unlockable* pad : {first, second, vipA}) pad->attachedUnlockType = EUnlockType::Unlocked;
    engine.Step(12);
    EXPECT_FALSE(GameManager::instance->didWin) << "VipB is still for sale";
    EXPECT_EQ(vipB->attachedUnlockType, EUnlockType::Unlockable);
    StandAt(PayPoint(*vipB));
    // Waits for the win and not for the purchase, so the test does not depend on both falling in
    // the same frame.
    ASSERT_TRUE(engine.StepUntil([&] { return GameManager::instance->didWin; }, 5).held);
    EXPECT_TRUE(vipB->isUnlocked);
    EXPECT_TRUE(test::Find("Managers")->GetComponent<LevelWinChecker>()->hasRaisedWin);
}

TEST(UnlockableContent, APriceOfZeroOnAPadNotUnlockedFromTheStartIsAnError) {
    test::TestEngine engine{test::WithContent(test::FixtureContent("growth"))};
    // Caught by hand because the message matters too: it has to name the scene file and the field,
    // so that whoever edits the content can find the bad price. FAIL returns from the test if the
    // load succeeds.
    try {
        engine.LoadFile("scenes/bad_price.json");
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("bad_price.json"), std::string::npos) << message;
        EXPECT_NE(message.find("unlockCost"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace bassline
