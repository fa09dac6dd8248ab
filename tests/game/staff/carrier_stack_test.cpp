// The carrier agent's stack on the real frame loop: the family rule, capacity, clearing, the
// record drop, stats and the states every carrier starts in.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/content/field_writer.h"
#include "engine/platform/haptics.h"
#include "game/stations/counter_scene.h"

namespace bassline {
namespace {

// Drives the carried stack through real engine frames and checks slots, item counters, the tray
// and the animation state after each change. A test fills the player with Stack or
// AddBeverageToStack, empties it with DropPlakFromStack or RemoveAllBeverages, and reads the
// outcome from the agent itself and from its PlayerMovement, which owns the tray reference.
// Indices and counters are read without waiting, but slot positions only after 0.4 s, when the
// jump has ended. GoogleTest builds a new fixture for each test, so no stack carries over.
class CarrierStack : public test::CounterScene {
protected:
    // The base SetUp has to come first, since the extra frame and the helpers below work on the
    // scene it prepares.
    void SetUp() override {
        CounterScene::SetUp();
        engine.Step();
    }
    PlayerMovement* movement() const { return player->playerMovement.get(); }
    GameObject* tray() const { return movement()->carryTray.get(); }
    std::string AnimationState() const { return player->WorkerAnimation()->currentState(); }
};

TEST_F(CarrierStack, EveryCarrierStartsInItsOwnStateWithAllFifteenStates) {
    // States are compared by address: each agent holds its own state objects, so this also proves
    // the player is not in another agent's idle state.
    EXPECT_EQ(player->currentState, &player->playerIdleState);
    EXPECT_EQ(player->previousState, nullptr);
    EXPECT_EQ(player->playerMovement.get(), player->gameObject()->GetComponent<PlayerMovement>());
    EXPECT_EQ(movement()->workerStateManager.get(), player);
    EXPECT_EQ(waiter->currentState, &waiter->workerGoToIdleState);
    // A waiter has no PlayerMovement, so code shared by all carriers has to cope with this
    // reference being null.
    EXPECT_EQ(waiter->playerMovement.get(), nullptr);
    EXPECT_TRUE(waiter->upgradeableUI->activeSelf()) << "a waiter shows its upgrade panel";

    nlohmann::json dump;
    FieldWriter writer(dump);
    player->Visit(writer);
    EXPECT_EQ(dump["currentState"], "PlayerIdleState");
    EXPECT_EQ(dump["currentStackIndex"], 0);

    // A waiter can enter even a BG state, because every carrier holds the full set; the switch
    // keeps the state it left in previousState.
    waiter->SwitchState(waiter->bgGoToExitState);
    EXPECT_EQ(waiter->previousState, &waiter->workerGoToIdleState);
    EXPECT_STREQ(waiter->currentState->Name(), "BGGoToExitState");
}

TEST_F(CarrierStack, ItemsJumpIntoTheirSlotsWithAPulseAndACount) {
    // The pulse count is static and may already be above zero, so only the difference is checked:
    // two items, two pulses.
    const int pulses = Haptics::lightImpactCount();
    Stack({EOrderType::red, EOrderType::blue});
    EXPECT_EQ(player->currentState, &player->playerStackState);
    EXPECT_EQ(player->currentStackIndex, 2);
    EXPECT_EQ(Haptics::lightImpactCount(), pulses + 2);
    EXPECT_EQ(Counter(EOrderType::red), "1");
    EXPECT_EQ(Counter(EOrderType::blue), "1");
    EXPECT_TRUE(tray()->activeSelf());
    EXPECT_EQ(AnimationState(), "StackIdle");
    // Items are children of the player, not of the tray, and reach their slot's local position
    // only once the jump is over.
    engine.StepSeconds(0.4f);
    for (size_t i = 0; i < 2; ++i) {
        Transform* item = player->stackedBeverages[i]->transform();
        EXPECT_EQ(item->parent(), player->transform());
        EXPECT_LT(glm::distance(item->localPosition(), player->stackPositions[i]), 1e-4f) << "slot " << i;
    }
    EXPECT_NEAR(player->stackPositions[1].y - player->stackPositions[0].y, 0.3f, 1e-6f);
}

TEST_F(CarrierStack, ARecordThrowsAwayCarriedDrinksFirst) {
    Stack({EOrderType::red, EOrderType::red, EOrderType::red});
    // Copied before the record arrives, because the player's own list is replaced; a Ref turns
    // false once its object is destroyed, which is checked a frame later.
    std::vector<Ref<BeverageItem>> drinks = player->stackedBeverages;
    player->AddBeverageToStack(MakeItem(EOrderType::record));
    EXPECT_EQ(player->StackedKinds(), std::vector<EOrderType>{EOrderType::record});
    EXPECT_EQ(Counter(EOrderType::red), "0");
    EXPECT_FALSE(CounterShown(EOrderType::red));
    EXPECT_EQ(Counter(EOrderType::record), "1");
    engine.Step();
    for (const Ref<BeverageItem>& drink : drinks) EXPECT_FALSE(drink) << "the drinks are destroyed";
    engine.StepSeconds(0.4f);
    EXPECT_LT(glm::distance(player->stackedBeverages[0]->transform()->localPosition(), player->stackPositions[0]), 1e-4f);
}

TEST_F(CarrierStack, AFullTrayOfTheSameFamilyTakesNothingAndLeavesTheItemAlone) {
    // Red and green mix freely as one family, and three items fill the starting capacity.
    Stack({EOrderType::red, EOrderType::green, EOrderType::red});
    ASSERT_TRUE(player->IsStackFull());
    BeverageItem* extra = MakeItem(EOrderType::red, {2, 1, 2});
    player->AddBeverageToStack(extra);
    engine.Step();
    EXPECT_EQ(player->currentStackIndex, 3);
    EXPECT_EQ(Counter(EOrderType::red), "2");
    EXPECT_EQ(extra->transform()->parent(), nullptr);
    EXPECT_EQ(extra->transform()->position(), Vector3(2, 1, 2));
    player->AddBeverageToStack(nullptr);
    EXPECT_EQ(player->currentStackIndex, 3);
}

TEST_F(CarrierStack, RaisedCapacityAddsSlotsAboveWithoutMovingTheStack) {
    Stack({EOrderType::blue, EOrderType::blue});
    engine.StepSeconds(0.4f);
    // Taken after the jump has ended, so the exact comparison below catches even a tiny shift of a
    // resting item.
    const Vector3 before = player->stackedBeverages[1]->transform()->localPosition();
    // Capacity grows from 3 to 3 + 2 = 5; the second argument, the speed bonus, stays 0.
    player->SetWorkerStats(2, 0);
    EXPECT_EQ(player->stackHeight, 5);
    ASSERT_EQ(player->stackPositions.size(), 5u);
    EXPECT_GT(player->stackPositions[4].y, player->stackPositions[2].y);
    engine.Step();
    EXPECT_EQ(player->stackedBeverages[1]->transform()->localPosition(), before);
    Stack({EOrderType::blue, EOrderType::blue, EOrderType::blue});
    EXPECT_EQ(player->currentStackIndex, 5);
}

TEST_F(CarrierStack, StatsRaiseCapacitySpeedAndTheWalkCycleRate) {
    ASSERT_FLOAT_EQ(player->Agent()->speed(), 2.5f);
    // The bonus is added, not multiplied: 2.5 + 0.5 = 3.0. The walk cycle follows the ratio to the
    // starting speed, 3.0 / 2.5 = 1.2.
    player->SetWorkerStats(1, 0.5f);
    EXPECT_EQ(player->stackHeight, 4);
    EXPECT_FLOAT_EQ(player->Agent()->speed(), 3.0f);
    EXPECT_FLOAT_EQ(player->WorkerAnimation()->GetFloat("walkMultiplier"), 1.2f);
    EXPECT_EQ(player->GetStackPositions().size(), 4u);
}

TEST_F(CarrierStack, DroppingTheLastRecordHidesTheTray) {
    // An empty stack gives back null, so callers must check before re-parenting.
    EXPECT_EQ(player->DropPlakFromStack(), nullptr);
    Stack({EOrderType::record, EOrderType::record});
    BeverageItem* top = player->stackedBeverages[1].get();
    EXPECT_EQ(player->DropPlakFromStack(), top);
    EXPECT_EQ(top->transform()->parent(), player->transform()) << "the caller re-parents it";
    EXPECT_EQ(Counter(EOrderType::record), "1");
    EXPECT_TRUE(tray()->activeSelf());
    // The count goes from 1 to 0, and only this last drop resets the animation type and hides the
    // tray, with no frame stepped in between.
    player->DropPlakFromStack();
    EXPECT_EQ(player->currentStackIndex, 0);
    EXPECT_FALSE(tray()->activeSelf());
    EXPECT_EQ(movement()->_playerAnimType, PlayerAnimType::standard);
    EXPECT_EQ(AnimationState(), "WorkerIdle");
    EXPECT_FALSE(CounterShown(EOrderType::record));
}

// Emptied standing still (the trash can): the empty tray goes at once, as when the last item is
// handed over, not at the next walk.
TEST_F(CarrierStack, ClearingWhileStandingHidesTheTrayAtOnce) {
    Stack({EOrderType::green, EOrderType::green});
    player->RemoveAllBeverages();
    EXPECT_EQ(player->currentStackIndex, 0);
    EXPECT_TRUE(player->stackedBeverages.empty());
    EXPECT_EQ(movement()->_playerAnimType, PlayerAnimType::standard);
    engine.Step();
    EXPECT_FALSE(tray()->activeSelf());
    EXPECT_EQ(AnimationState(), "WorkerIdle");
    EXPECT_EQ(Counter(EOrderType::green), "0");
}

}  // namespace
}  // namespace bassline
