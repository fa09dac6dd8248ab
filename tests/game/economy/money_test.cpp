// The balance, money pickups collected by touch and the flights of pooled money stacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/position_constraint.h"
#include "game/economy/money.h"
#include "game/pools/pool_manager.h"
#include "game/sound/game_sounds.h"
#include "game/stations/counter_scene.h"

namespace bassline {
namespace {

class Balance : public test::CounterScene {
protected:
    void SetUp() override {
        CounterScene::SetUp();
        engine.Step();
    }
};

// Credits are scaled first, then cut to a whole number, then added with a ceiling at the largest
// int32. So 3 at 1.5 is 4.5 and adds 4, 3 at 0.5 is 1.5 and adds 1, and a multiplier of 0 leaves 9
// at 9. The last two cases would overflow, one in the sum and one already in the product, and both
// stop at the ceiling.
TEST_F(Balance, CreditsPassThroughTheMultiplierAndTruncate) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        float multiplier;
        int32_t start, credit, expected;
    };
    for (Case c : {Case{1.5f, 0, 3, 4}, Case{1, 7, 5, 12}, Case{0.5f, 0, 3, 1}, Case{0, 9, 100, 9},
                   Case{1, kMax - 2, 5, kMax}, Case{3, 1, kMax, kMax}}) {
        money->groundMoneyValuePerStack = c.multiplier;
        money->SetMoneyAmount(c.start);
        money->IncreaseMoney(c.credit);
        EXPECT_EQ(money->MoneyAmount(), c.expected) << c.multiplier << " x " << c.credit << " onto " << c.start;
    }
}

TEST_F(Balance, DebitsAreCheckedAndNeverGoBelowZero) {
    money->groundMoneyValuePerStack = 2;
    // Setting the balance skips the multiplier: 10 stays 10 although credits would count double
    // here.
    money->SetMoneyAmount(10);
    EXPECT_FALSE(money->SpendMoney(11));
    EXPECT_EQ(money->MoneyAmount(), 10);
    EXPECT_TRUE(money->SpendMoney(10)) << "the multiplier does not apply to debits";
    EXPECT_EQ(money->MoneyAmount(), 0);
    // Spending nothing succeeds even on an empty balance, so a free purchase is not refused.
    EXPECT_TRUE(money->SpendMoney(0));
    // A negative balance is raised to 0, and the counter's text must show the corrected value, not
    // -5.
    money->SetMoneyAmount(-5);
    EXPECT_EQ(money->MoneyAmount(), 0);
    EXPECT_EQ(ui->moneyText->text, "0");
}

TEST_F(Balance, TheCounterShowsTheStartingBalanceAndFollowsIt) {
    EXPECT_EQ(ui->moneyText->text, "100");
    money->IncreaseMoney(5);
    EXPECT_EQ(ui->moneyText->text, "105");
}

class Pickups : public test::CounterScene {
protected:
    void SetUp() override {
        CounterScene::SetUp();
        engine.Step();
    }
    // Puts a pickup into the scene unrotated; the quaternion takes w first. A collected pickup
    // destroys itself, so callers that outlive the flight keep the result in a Ref, which then
    // turns false, instead of a raw pointer.
    Money* Throw(Vector3 at) {
        GameObject* object = Instantiate(Template(engine->content().GetTemplate("MoneyPickup")), at, Quaternion(1, 0, 0, 0));
        return object->GetComponent<Money>();
    }
};

// The times add up from the throw: at 0.9 s the collider is still off, by 1.1 s the touch has
// credited 3, by 1.45 s the pickup has reached the player and by 1.85 s it is gone. The credit
// comes at the touch, not at the end of the flight, so the last check guards against paying twice.
TEST_F(Pickups, CollectedByThePlayerOnlyAfterTheirFirstSecond) {
    const int32_t start = money->MoneyAmount();
    Ref<Money> pickup = Throw(player->transform()->position() + Vector3(0.3f, 0, 0));
    engine.StepSeconds(0.9f);
    EXPECT_EQ(money->MoneyAmount(), start) << "still being thrown";
    EXPECT_FALSE(pickup->moneyCol->enabled());
    engine.StepSeconds(0.2f);
    EXPECT_EQ(money->MoneyAmount(), start + 3);
    EXPECT_EQ(GameSounds::instance->count(GameSound::MoneyCollected), 1);
    EXPECT_TRUE(pickup->positionConstraint->constraintActive);
    engine.StepSeconds(0.35f);
    EXPECT_LT(glm::distance(pickup->transform()->position(), player->transform()->position() + Vector3(0, 0.8f, 0)), 0.05f)
        << "flies to just above the player";
    engine.StepSeconds(0.4f);
    EXPECT_FALSE(pickup) << "destroyed when it has shrunk";
    EXPECT_EQ(money->MoneyAmount(), start + 3) << "credited once";
}

TEST_F(Pickups, AWaiterWalkingOverAPickupLeavesIt) {
    const int32_t start = money->MoneyAmount();
    Ref<Money> pickup = Throw(waiter->transform()->position());
    // Two seconds is well past the throw, so the collider is on and only the waiter's not being
    // the player keeps the money on the floor.
    engine.StepSeconds(2);
    EXPECT_TRUE(pickup);
    EXPECT_EQ(money->MoneyAmount(), start);
    EXPECT_FALSE(pickup->positionConstraint->constraintActive);
    // The same pickup must still be collectable after the waiter has touched it.
    WarpPlayer(pickup->transform()->position());
    engine.Step();
    EXPECT_EQ(money->MoneyAmount(), start + 3);
}

TEST_F(Pickups, APileTouchesOnlyThePlayerWhoCollectsItWhole) {
    const int32_t start = money->MoneyAmount();
    const Vector3 spot = waiter->transform()->position() + Vector3(0, 0, 3);
    std::vector<Ref<Money>> pile;
    for (int i = 0; i < 30; ++i) {
        // Lays the pickups out in a tight spiral, 0.02 units further out each time, so the
        // thirtieth lies 0.58 from the centre. They overlap heavily, yet all stay within the
        // player's reach.
        const float turn = 0.7f * static_cast<float>(i);
        pile.emplace_back(Throw(spot + 0.02f * static_cast<float>(i) * Vector3(std::cos(turn), 0, std::sin(turn))));
    }
    engine.StepSeconds(1.5f);
    auto* physics = engine->GetSystem<PhysicsSystem>();
    EXPECT_EQ(physics->touchingPairCount(), 0u) << "pickups do not touch each other";
    WarpPlayer(spot);  // one frame: every pickup in reach begins touching the player
    // Thirty pickups at 3 each add 90 at once, so none may be skipped when many touches begin in
    // the same frame.
    EXPECT_EQ(money->MoneyAmount(), start + 3 * static_cast<int32_t>(pile.size()));
    engine.StepSeconds(1);
    EXPECT_TRUE(std::none_of(pile.begin(), pile.end(), [](const Ref<Money>& m) { return bool(m); }));
}

TEST(ShippedPickups, IgnoreEachOtherButNotTheDefaultLayer) {
    test::TestEngine engine;  // the shipped content
    const Template pickup(engine->content().GetTemplate("MoneyPickup"));
    for (int i = 0; i < 3; ++i) Instantiate(pickup, Vector3(0.1f * static_cast<float>(i), 0, 0), Quaternion(1, 0, 0, 0));
    engine.StepSeconds(1.2f);  // past the throw: their colliders are in play
    auto* physics = engine->GetSystem<PhysicsSystem>();
    // Three live colliders are confirmed first, since zero touching pairs would prove nothing if
    // they were still switched off.
    EXPECT_EQ(physics->colliderCount(), 3u);
    EXPECT_EQ(physics->touchingPairCount(), 0u);
    GameObject::Create("Visitor")->AddComponent<CapsuleCollider>();
    engine.Step();
    // The visitor stands at the origin and touches each of the three pickups; the pickups still
    // form no pairs among themselves.
    EXPECT_EQ(physics->touchingPairCount(), 3u);
}

class MoneyStacks : public test::CounterScene {
protected:
    void SetUp() override {
        CounterScene::SetUp();
        engine.Step();
        pool = PoolManager::instance.get();
        ASSERT_TRUE(pool);
        parent = test::Find("Records");
    }
    // Looks for this very object in the pool's list, so a stack that is out in the scene gives
    // false.
    bool Pooled(GameObject* stack) const {
        for (const Ref<GameObject>& pooled : pool->moneyPool)
            if (pooled.get() == stack) return true;
        return false;
    }
    PoolManager* pool = nullptr;
    GameObject* parent = nullptr;
};

// A stack either returns to the pool, inactive, or stays out and active. The grab and the
// scale-down flight return it, the plain move leaves it with its parent, and the unlisted value 7
// also leaves it out. Each wait is long enough for its flight to end.
TEST_F(MoneyStacks, EachFlightEndsAsItsKindSays) {
    struct Case {
        EMoneyAnimTypes kind;
        float seconds;
        bool backInPool;
    };
    for (Case c : {Case{EMoneyAnimTypes::moneyUpGrab, 0.3f, true}, Case{EMoneyAnimTypes::moneyMove, 2, false},
                   Case{EMoneyAnimTypes::moneyMoveScaleDownDestroy, 1.1f, true}, Case{static_cast<EMoneyAnimTypes>(7), 2, false}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        GameObject* stack = money->MoneyTransformer({1, 1, 1}, {0, 0.5f, 0}, c.kind, parent->transform());
        ASSERT_TRUE(stack && stack->activeSelf());
        EXPECT_EQ(stack->transform()->position(), Vector3(1, 1, 1));
        engine.StepSeconds(c.seconds);
        EXPECT_EQ(Pooled(stack), c.backInPool);
        EXPECT_EQ(stack->activeSelf(), !c.backInPool);
        // Holds for the shrinking flight too: a stack must be back at full size once pooled, or
        // its next use would start out shrunken.
        EXPECT_EQ(stack->transform()->localScale(), Vector3(1, 1, 1));
        if (c.kind == EMoneyAnimTypes::moneyMove) {
            EXPECT_EQ(stack->transform()->parent(), parent->transform());
            EXPECT_LT(glm::distance(stack->transform()->localPosition(), Vector3(0, 0.5f, 0)), 1e-4f);
            // Starts a second flight on a stack that is already out, which is how a moved stack
            // finally gets back to the pool.
            money->AnimatorCaster(EMoneyAnimTypes::moneyUpGrab, stack->transform(), {0, 3, 0});
            EXPECT_EQ(stack->transform()->parent(), nullptr) << "a grab detaches the stack";
            engine.StepSeconds(0.3f);
            EXPECT_TRUE(Pooled(stack));
        }
    }
}

// No step runs between the three calls and a plain move keeps its stack out, so nothing can come
// back in the meantime. The third stack must therefore be a new one, not one of the two already
// handed out.
TEST_F(MoneyStacks, AnEmptyPoolGrowsByOne) {
    std::vector<GameObject*> out;
    for (int i = 0; i < 3; ++i) out.push_back(money->MoneyTransformer({}, {}, EMoneyAnimTypes::moneyMove, parent->transform()));
    EXPECT_TRUE(pool->moneyPool.empty());
    EXPECT_NE(out[2], out[0]);
    EXPECT_NE(out[2], out[1]);
}

}  // namespace
}  // namespace bassline
