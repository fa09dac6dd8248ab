// Sitting down at a table seat and dancing on the dance floor of the real club.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/debug.h"
#include "tests/game/customers/club_fixture.h"

namespace bassline {
namespace {

using Leisure = test::ClubWithCustomers;

// Arrival starts two timings checked here. The glide is finished by 0.35 s, and the settle state
// still holds at 0.35 + 0.55 = 0.90 s but has given way to ordering at 1.05 s. The walk itself has
// no fixed length, so the frames are counted until the state changes.
TEST_F(Leisure, ASeatedCustomerGlidesOntoTheSeatAndOrdersASecondAfterArriving) {
    GameObject* object = PoolManager::instance->GetCustomerFromPool();
    auto* customer = object->GetComponent<CustomerStateManager>();
    customer->Agent()->Warp({-3, 0, -12});  // walks up from the door
    customer->playerWorkerStateManager = player;
    // The spot's entry is filled in by hand before the customer is sent, so the registry shows the
    // seat as taken during the walk.
    spots->actionSpots.Find(Seat())->customer = object;
    customer->SwitchStateToAction(Seat()->gameObject()->GetComponent<ActionSpot>()->GetActionState(), Seat());
    EXPECT_EQ(customer->CustomerAnimation()->currentState(), "WorkerWalk");
    int frames = 0;
    // The frame cap keeps a customer that never arrives from hanging the test; the assertion after
    // the loop tells arrival from running out of frames.
    while (customer->currentState == &customer->customerGoToActionState && frames < 60 * 20) {
        engine.Step();
        ++frames;
    }
    ASSERT_NE(customer->currentState, &customer->customerGoToActionState) << "arrived";
    // The walk may end up to 1.5 m short of the seat. The glide closes that gap, which is why the
    // exact position is checked after it and not here.
    EXPECT_LT(glm::distance(customer->transform()->position(), Seat()->position()), 1.5f);
    EXPECT_EQ(customer->CustomerAnimation()->currentState(), "WorkerSit");
    engine.StepSeconds(0.35f);
    EXPECT_NEAR(glm::distance(customer->transform()->position(), Seat()->position()), 0.0f, 1e-4f) << "on the seat";
    EXPECT_GT(glm::dot(customer->transform()->forward(), Seat()->forward()), 0.999f) << "facing the table";
    engine.StepSeconds(0.55f);
    EXPECT_EQ(customer->currentState, &Seat()->gameObject()->GetComponent<ActionSpot>()->customerSettleState)
        << "not before a second";
    engine.StepSeconds(0.15f);
    EXPECT_EQ(customer->currentState, &customer->customerOrderState);
}

// Times count from the moment SendTo returns with the customer already in the dance state. Each
// check is bracketed by 0.1 s on either side: for the second, the clock goes from 3.1 to 8.9 s
// with nothing shown, then to 9.1 s with displeasure showing.
TEST_F(Leisure, ADancerWithoutMusicIsDispleasedAtEachCheckAndLeavesAtEighteenSeconds) {
    CustomerStateManager* customer = SendTo(DancePlace());
    auto& dance = DancePlace()->gameObject()->GetComponent<ActionSpot>()->customerDanceState;
    EXPECT_EQ(customer->currentState, &dance);
    // Checks at 3, 9 and 15 s, each showing displeasure; the third is the last.
    const float checks[] = {3.0f, 9.0f, 15.0f};
    float now = 0;
    for (int i = 0; i < 3; ++i) {
        engine.StepSeconds(checks[i] - 0.1f - now);
        EXPECT_FALSE(Playing(customer, CustomerParticle::displeasure)) << i;
        engine.StepSeconds(0.2f);
        EXPECT_TRUE(Playing(customer, CustomerParticle::displeasure)) << i;
        now = checks[i] + 0.1f;
        // Clears the effect just seen, so that the next round's first expectation can fail only on
        // a new display and not on this one still playing.
        customer->StopAllParticles();
    }
    EXPECT_EQ(customer->currentState, &dance);
    // From 15.1 s this steps 2.8 s to 17.9 s, where the dance still holds; the next 0.2 s crosses
    // 18 s.
    engine.StepSeconds(18.0f - now - 0.1f);
    EXPECT_EQ(customer->currentState, &dance);
    engine.StepSeconds(0.2f);
    EXPECT_EQ(customer->currentState, &customer->customerLeaveState);
    EXPECT_EQ(CountMoneyPickups(), 0);
}

// The dance state belongs to the spot and not to the customer, so a count of checks left by one
// dancer could shorten the next one's stay. The first dancer fails the check at 3 s and passes the
// one at 9 s; the second must still last past 17.9 s without music.
TEST_F(Leisure, MusicSeenAtACheckPleasesTheDancerAndTheNextDancerGetsThreeChecksAgain) {
    CustomerStateManager* first = SendTo(DancePlace());
    engine.StepSeconds(4.0f);
    manager->IsMusicOn = true;  // starts between the checks: seen at 9 s
    // Stops at 8.9 s, almost five seconds after the music began, to show that the dancer reacts at
    // a check and not to the change itself.
    engine.StepSeconds(4.9f);
    EXPECT_NE(first->currentState, &first->customerSatisfactionState);
    engine.StepSeconds(0.2f);
    EXPECT_EQ(first->currentState, &first->customerSatisfactionState);
    EXPECT_EQ(first->CustomerAnimation()->currentState(), "WorkerDance");
    EXPECT_TRUE(Playing(first, CustomerParticle::dance));
    EXPECT_EQ(CountMoneyPickups(), first->moneyThrowCounts.dance);
    manager->IsMusicOn = false;
    engine.StepSeconds(15.0f);
    EXPECT_EQ(first->currentState, &first->customerLeaveState) << "dances its 15 s whatever the music does";

    CustomerStateManager* second = SendTo(DancePlace());
    // A different customer is required here, so that whatever carries over comes from the spot and
    // not from the dancer.
    ASSERT_NE(second, first);
    engine.StepSeconds(17.9f);
    EXPECT_NE(second->currentState, &second->customerLeaveState);
    engine.StepSeconds(0.2f);
    EXPECT_EQ(second->currentState, &second->customerLeaveState);
}

// An unserved order stays on the customer through the pool. When the same object is sent out to
// dance, being pleased pays by that old red order and then resets the order type to empty.
TEST_F(Leisure, ACustomerThatLeftUnservedDancesLaterForTheMoneyOfItsOldOrder) {
    manager->IsMusicOn = true;
    PlayerAway();
    CustomerStateManager* customer = Ordering();
    engine.StepSeconds(12.0f);
    ASSERT_EQ(customer->currentState, &customer->customerLeaveState);
    engine.StepSeconds(15.1f);
    ASSERT_FALSE(customer->gameObject()->activeSelf());
    // The case depends on the pool handing back the very object that left unserved, so the test
    // stops here if it gives another.
    ASSERT_EQ(SendTo(DancePlace()), customer);
    engine.StepSeconds(3.1f);
    EXPECT_EQ(customer->currentState, &customer->customerSatisfactionState) << "music on: pleased at the first check";
    EXPECT_EQ(CountMoneyPickups(), customer->moneyThrowCounts.red) << "the red count, not the dance count";
    EXPECT_EQ(customer->orderType, EOrderType::empty);
    engine.StepSeconds(15.0f);
    EXPECT_EQ(customer->currentState, &customer->customerLeaveState);
}

TEST_F(Leisure, ACustomerThatCannotReachItsSpotIsMovedThereWithAWarning) {
    // A place behind the back wall, where no floor leads.
    GameObject* place = GameObject::Create("BehindTheWall");
    place->transform()->SetPosition({0, 0, 17.5f});
    place->AddComponent<ActionSpot>()->eActionType = ActionSpot::EActionType::table;
    // The place must be registered before its entry is looked up below, since the result of Find
    // is used without a null check.
    spots->AddActionSpot(place->transform());
    Debug::Capture log;
    auto* customer = PoolManager::instance->GetCustomerFromPool()->GetComponent<CustomerStateManager>();
    customer->Agent()->Warp({-3, 0, -12});
    spots->actionSpots.Find(place->transform())->customer = customer->gameObject();
    customer->SwitchStateToAction(place->GetComponent<ActionSpot>()->GetActionState(), place->transform());
    engine.StepSeconds(10.0f);
    EXPECT_EQ(customer->currentState, &customer->customerGoToActionState) << "still trying";
    // By 30 s the customer has been moved to the place and has also sat out the settle second,
    // which is why it is already ordering.
    engine.StepSeconds(20.0f);
    EXPECT_EQ(customer->currentState, &customer->customerOrderState);
    EXPECT_TRUE(log.Contains("was stuck on its way to", LogLevel::Warning));
}

// The settle and dance states live inside the spot's component, so destroying the spot frees the
// state its customer is in. The customer must be switched to its own leave state and drop its
// target, or it would go on through a dangling pointer.
TEST_F(Leisure, ASpotThatGoesAwaySendsItsCustomerHome) {
    for (Transform* spot : {DancePlace(), Seat()}) {
        CustomerStateManager* customer = SendTo(spot);
        // Two frames let the spot's state get going before the spot is taken away.
        engine.Step(2);
        Destroy(spot->gameObject());
        engine.Step();
        EXPECT_EQ(customer->currentState, &customer->customerLeaveState);
        EXPECT_EQ(customer->targetState, nullptr);
        engine.StepSeconds(10.0f);  // its routines were stopped: nothing runs on the freed states
    }
}

}  // namespace
}  // namespace bassline
