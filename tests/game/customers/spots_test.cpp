// The spot registry's choices and registration, in the real club.
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "game/customers/chair_position_setter.h"
#include "tests/game/customers/club_fixture.h"

namespace bassline {
namespace {

using Spots = test::ClubWithCustomers;

TEST_F(Spots, TheClubRegistersItsSeatsAndDancePlacesFree) {
    EXPECT_EQ(spots->actionSpots.size(), 14u) << "four tables of two and six dance places";
    for (const auto& [key, entry] : spots->actionSpots) {
        EXPECT_FALSE(entry.customer);
        EXPECT_NE(key->gameObject()->GetComponent<ActionSpot>(), nullptr);
        EXPECT_GE(key->childCount(), 1) << "the place of a served drink";
    }
    EXPECT_EQ(spots->GetQueuePositions().size(), 5u);
}

// With fewer than three spots occupied the pick is a free one; from three on it is an occupied
// one. Thirteen is the sharpest case: one spot of the fourteen is free and forty picks must all
// miss it.
TEST_F(Spots, ARandomSpotIsAnOccupiedOneOnceThreeOrMoreAreOccupied) {
    GameObject* someone = GameObject::Create("Someone");
    for (const int occupied : {0, 1, 2, 3, 5, 13}) {
        SCOPED_TRACE(occupied);
        int i = 0;
        // Sets every entry anew, so nothing is left from the previous round: for 3, the first
        // three in the registry's order are taken and the other eleven are cleared.
        for (auto& [key, entry] : spots->actionSpots) entry.customer = i++ < occupied ? someone : nullptr;
        for (int trial = 0; trial < 40; ++trial) {
            const std::optional<Vector3> pick = spots->GetRandomActiveActionSpot();
            ASSERT_TRUE(pick);
            bool pickedOccupied = false;
            // The pick comes back as a bare position, so its spot is found again by comparing
            // places.
            for (const auto& [key, entry] : spots->actionSpots)
                if (glm::distance(key->position(), *pick) < 1e-4f) pickedOccupied = static_cast<bool>(entry.customer);
            EXPECT_EQ(pickedOccupied, occupied >= 3);
        }
    }
}

TEST_F(Spots, EmptyListsChooseNothing) {
    GameObject* holder = GameObject::Create("EmptyRegistry");
    holder->SetActive(false);  // never registers: the club's registry stays the one
    const SpotManager& empty = *holder->AddComponent<SpotManager>();
    EXPECT_FALSE(empty.GetRandomActiveActionSpot());
    EXPECT_EQ(empty.GetRandomActiveBartender(), nullptr);
    EXPECT_FALSE(empty.GetRandomTMHangAroundPosition());
    // The club's own registry does give a place, so the empty results above come from the empty
    // lists.
    EXPECT_TRUE(spots->GetRandomTMHangAroundPosition());
}

// A customer with no open counter stays in the order state without an order, and is not listed
// among the searches until it has one. With blue then the sole active counter, the random choice
// can give nothing else.
TEST_F(Spots, OnlyActiveCountersAreChosenAndAnOrderWaitsForOne) {
    for (int i = 0; i < 50; ++i) EXPECT_EQ(spots->GetRandomActiveBartender()->produceType, EOrderType::red);
    for (const Ref<Bartender>& bar : spots->bartenders) bar->gameObject()->SetActive(false);
    EXPECT_EQ(spots->GetRandomActiveBartender(), nullptr);
    PlayerAway();
    CustomerStateManager* customer = SendTo(Seat());
    // Two seconds is well past the one-second settle, so the customer has had many frames in which
    // to try to order.
    engine.StepSeconds(2.0f);
    EXPECT_EQ(customer->currentState, &customer->customerOrderState);
    EXPECT_FALSE(customer->customerOrderState.hasOrdered) << "no open counter: asks again each frame";
    EXPECT_FALSE(manager->activeSearchs.Contains(customer));
    BuyBar("BarBlue");
    spots->bartenders[2]->gameObject()->SetActive(true);  // blue opens
    engine.Step(2);
    EXPECT_EQ(customer->orderType, EOrderType::blue);
    EXPECT_TRUE(Playing(customer, CustomerParticle::blue)) << "the blue bubble";
    EXPECT_TRUE(manager->activeSearchs.Contains(customer));
}

// Changing a returned list must leave the registry alone, and positions fetched earlier must keep
// their values when a queue transform moves. A new call reads the transforms again and sees the
// move.
TEST_F(Spots, ActiveCustomersAndQueuePositionsAreCopies) {
    CustomerStateManager* customer = SendTo(Seat());
    std::vector<CustomerStateManager*> list = spots->GetActiveCustomers();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], customer);
    list.clear();
    EXPECT_EQ(spots->GetActiveCustomers().size(), 1u);

    const std::vector<Vector3> before = spots->GetQueuePositions();
    spots->queuePositions[0]->SetPosition({1, 0, -20});
    EXPECT_EQ(before[0], Vector3(0, 0, -18.0f)) << "fetched earlier: not moved";
    EXPECT_EQ(spots->GetQueuePositions()[0], Vector3(1, 0, -20));
}

// Nothing registers while the area is inactive, although frames pass. Opening it adds the seat to
// the club's fourteen, and a second registration logs an error and leaves the count at fifteen.
TEST_F(Spots, SpotsOfALockedAreaRegisterWhenItOpensAndOnlyOnce) {
    GameObject* area = GameObject::Create("Area");
    area->SetActive(false);
    GameObject* seat = GameObject::Create("Seat", area->transform());
    seat->AddComponent<ActionSpot>();
    // The list is filled while the area is still inactive, so it is complete by the time the
    // setter registers its spots.
    area->AddComponent<ChairPositionSetter>()->spotsTransforms = {seat->transform()};
    engine.Step(2);
    EXPECT_FALSE(spots->actionSpots.Contains(seat->transform()));
    area->SetActive(true);
    engine.Step();
    EXPECT_TRUE(spots->actionSpots.Contains(seat->transform()));
    Debug::Capture log;
    spots->AddActionSpot(seat->transform());
    EXPECT_EQ(spots->actionSpots.size(), 15u);
    EXPECT_TRUE(log.Contains("registered as an action spot already", LogLevel::Error));
}

}  // namespace
}  // namespace bassline
