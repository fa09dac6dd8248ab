// The entrance ticket booth's money grid and its collection by the player, in the real club.
#include <gtest/gtest.h>

#include "tests/game/customers/club_fixture.h"

namespace bassline {
namespace {

// Each grid test lays out its own grid, lets a payer fill it and, where it needs a collection,
// warps the player to the booth.
class TicketBooth : public test::ClubWithCustomers {
protected:
    // The booth at the origin with a fresh grid of `size`; the player far away.
    void Grid(GridSize size, Vector3 offset, float gap) {
        // With the booth at the origin, the expected cells can be written as plain world
        // coordinates.
        booth->transform()->SetPosition({0, 0, 0});
        booth->gridSize = size;
        booth->gridOffset = offset;
        booth->gridGap = gap;
        // The size, offset and gap are set first; the positions, the empty cells and the index are
        // then renewed together, so no stack or index of an earlier grid remains.
        booth->gridPositions = booth->DrawGrid();
        booth->stackedMoneys.assign(static_cast<size_t>(booth->CellCount()), nullptr);
        booth->gridPositionIndex = 0;
        // A player near the booth would collect the stacks while they are being counted.
        PlayerAway();
        payer = GameObject::Create("Payer");
        payer->transform()->SetPosition({0, 0, -3});
    }
    void Pay(int times) {
        for (int i = 0; i < times; ++i) booth->PlaceMoney(payer->transform());
        engine.StepSeconds(0.6f);  // the stacks land
    }
    // Counts filled cells, since the vector itself has one entry per cell whether or not a stack
    // lies there.
    int Held() const {
        int held = 0;
        for (const Ref<GameObject>& stack : booth->stackedMoneys) held += stack ? 1 : 0;
        return held;
    }
    GameObject* payer = nullptr;
};

TEST_F(TicketBooth, TheGridsCountsAreCrossedAndItsLastCellIsNeverUsed) {
    Grid({2, 3, 1}, {0, 0, 0}, 2);
    Pay(6);
    // The first count, 2, runs along y and the second, 3, along x, with y filling first. A gridGap
    // of 2 puts the cells 0.5 apart.
    const Vector3 expected[] = {{0, 0, 0}, {0, 0.5f, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}, {1, 0, 0}};
    ASSERT_EQ(Held(), 5) << "the sixth payment is lost";
    for (int i = 0; i < 5; ++i) {
        GameObject* stack = booth->stackedMoneys[static_cast<size_t>(i)].get();
        EXPECT_NEAR(glm::distance(stack->transform()->position(), expected[i]), 0.0f, 1e-4f) << i;
        EXPECT_EQ(stack->transform()->parent(), booth->transform());
    }
    EXPECT_EQ(booth->gridPositions[5], Vector3(1, 0.5f, 0)) << "the cell that stays empty";

    // 2 x 3 x 4 = 24 cells, and again one payment too many.
    Grid({2, 3, 4}, {0, 0, 0}, 4);
    const int32_t before = money->moneyAmount;
    Pay(24);
    EXPECT_EQ(Held(), 23) << "24 cells hold 23 stacks";
    EXPECT_EQ(money->moneyAmount, before) << "nothing is credited before the player collects";
}

TEST_F(TicketBooth, ThePlayerCollectsEveryStackThroughTheMultiplierAndTheGridStartsAgain) {
    Grid({2, 3, 4}, {0, 4, 0}, 4);
    money->groundMoneyValuePerStack = 1.5f;
    booth->moneyPerStack = 3;
    Pay(7);
    const int32_t before = money->moneyAmount;
    // Copied before the collection, which empties the booth's cells.
    std::vector<Ref<GameObject>> stacks(booth->stackedMoneys.begin(), booth->stackedMoneys.begin() + 7);
    WarpPlayer({0, 0, -1.5f});
    engine.Step(8);
    // 1.5 x 3 = 4.5 is cut to 4 for each stack, giving 28. Cutting the total of 31.5 instead would
    // give 31.
    EXPECT_EQ(money->moneyAmount - before, 7 * 4) << "each stack credits trunc(1.5 x 3)";
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(booth->gridPositionIndex, 0);
    engine.StepSeconds(0.3f);
    for (const Ref<GameObject>& stack : stacks) EXPECT_FALSE(stack->activeSelf()) << "flown to the player and pooled";

    // Still at the booth: what lands during the 5 s pause waits for the next collection.
    Pay(2);
    EXPECT_EQ(Held(), 2);
    // The stack is a child of the booth while gridPositions are in world space, so the cell is
    // converted before comparing.
    EXPECT_EQ(booth->stackedMoneys[0]->transform()->localPosition(), booth->transform()->InverseTransformPoint(booth->gridPositions[0]))
        << "the next payment lands in cell 0 again";
    const int32_t afterFirst = money->moneyAmount;
    // About 1 s has passed since the collection, so this reaches about 4.5 s, still inside the
    // pause; the next second goes past its end.
    engine.StepSeconds(3.5f);
    EXPECT_EQ(money->moneyAmount, afterFirst);
    engine.StepSeconds(1.0f);
    EXPECT_EQ(money->moneyAmount - afterFirst, 2 * 4);
}

TEST_F(TicketBooth, AnEmptyGridCollectedCreditsNothing) {
    Grid({2, 3, 4}, {0, 0, 0}, 4);
    const int32_t before = money->moneyAmount;
    WarpPlayer({0, 0, -1.5f});
    engine.StepSeconds(1.0f);
    EXPECT_EQ(money->moneyAmount, before);
}

TEST_F(TicketBooth, EveryWayInFromTheQueueToASpotPassesCloseEnoughToPay) {
    PlayerAway();
    for (const auto& [spot, entry] : spots->actionSpots) {
        SCOPED_TRACE(spot->gameObject()->Path());
        auto* walker = PoolManager::instance->GetCustomerFromPool()->GetComponent<CustomerStateManager>();
        walker->Agent()->Warp(manager->queuePositions[0]);
        walker->BeginWalk(spot->position());
        float nearest = 1e9f;
        // Stops at the first frame within range, or after 5 s of walking; the nearest distance is
        // kept because a walker may pass the booth and move off again.
        for (int frame = 0; frame < 60 * 5 && nearest >= ArrivalDistanceHolder::MID_RANGE; ++frame) {
            engine.Step();
            nearest = std::min(nearest, glm::distance(walker->transform()->position(), booth->transform()->position()));
        }
        EXPECT_LT(nearest, ArrivalDistanceHolder::MID_RANGE);
        // Returned before the next spot, so no earlier walker stands in the way.
        PoolManager::instance->AddCustomerToPool(walker->gameObject());
    }
    FillQueue();
    manager->BringCustomer();
    engine.StepSeconds(5.0f);
    // An index of 1 means a single payment in the whole test, so the walkers above must have paid
    // nothing.
    EXPECT_EQ(booth->gridPositionIndex, 1) << "and an admitted customer pays there";
}

}  // namespace
}  // namespace bassline
