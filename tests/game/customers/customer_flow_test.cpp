// The entrance queue, admissions and the entrance payment, in the real club.
#include <gtest/gtest.h>

#include <map>

#include "engine/anim/animator.h"
#include "support/injected_pointer.h"
#include "tests/game/customers/club_fixture.h"

namespace bassline {
namespace {

using CustomerFlow = test::ClubWithCustomers;

// Checks the way from the street into the club: the queue filling up, BringCustomer sending its
// front to a free spot, the payment at the booth, and the orders that counters fill. Most tests
// call FillQueue first, which leaves four customers waiting and the spawner held back, so later
// changes in the queue come from the test itself. BringCustomer does its work within the call, so
// several tests check the queue and the spots before stepping the engine.
TEST_F(CustomerFlow, TheQueueFillsAllSlotsButTheLastAndMovesUpWhenTheFrontIsAdmitted) {
    // At this interval 12 s leave time for far more than four spawns, so it is the limit that
    // stops the queue at 4, not the clock.
    SpawnEvery(0.5f);
    engine.StepSeconds(12.0f);
    ASSERT_EQ(manager->queuePositions.size(), 5u);
    ASSERT_EQ(manager->customerQueue.size(), 4u) << "with 5 slots at most 4 customers queue";
    for (size_t i = 0; i < 4; ++i) {
        auto* customer = manager->customerQueue[i]->GetComponent<CustomerStateManager>();
        EXPECT_EQ(customer->currentState, &customer->customerIdleState) << i;
        EXPECT_LT(glm::distance(customer->transform()->position(), manager->queuePositions[i]), 1.5f) << i;
        EXPECT_EQ(customer->eCustomerType, ECustomerType::standard);
        EXPECT_EQ(customer->playerWorkerStateManager.get(), player);
    }
    EXPECT_EQ(manager->PendingOrders().size(), 0u);

    // Both are kept before the admission because it shifts the queue, and index 0 then names
    // another customer.
    GameObject* front = manager->customerQueue[0].get();
    GameObject* second = manager->customerQueue[1].get();
    manager->BringCustomer();
    EXPECT_EQ(manager->customerQueue.size(), 3u);
    EXPECT_EQ(manager->customerQueue[0].get(), second);
    auto* admitted = front->GetComponent<CustomerStateManager>();
    EXPECT_EQ(admitted->currentState, &admitted->customerGoToActionState);
    // The spot is reserved at admission, before the customer gets there, so the next admission
    // cannot pick it too.
    EXPECT_EQ(spots->actionSpots.Find(admitted->currentTargetTransform.get())->customer.get(), front);
    auto* moved = second->GetComponent<CustomerStateManager>();
    EXPECT_EQ(moved->currentState, &moved->customerQueueState);
    EXPECT_EQ(moved->currentTarget, manager->queuePositions[0]) << "the second goes to the front slot";
    engine.StepSeconds(1.0f);
    EXPECT_EQ(manager->customerQueue.size(), 4u) << "a new customer takes the freed place at the back";
}

TEST_F(CustomerFlow, AdmissionsGoToFreeSpotsOnlyAndNobodyIsAdmittedWithoutOne) {
    FillQueue();
    // Every spot but three is taken.
    GameObject* blocker = GameObject::Create("Blocker");
    std::vector<Transform*> open;
    // The first three spots stay open and a dummy object occupies the others, which leaves exactly
    // as many places as there are admissions below.
    for (auto& [key, entry] : spots->actionSpots) {
        if (open.size() < 3) open.push_back(key);
        else entry.customer = blocker;
    }
    std::map<Transform*, int> chosen;
    for (int i = 0; i < 3; ++i) {
        manager->BringCustomer();
        // A taken spot is counted again in each later round, so the counts themselves mean
        // nothing. Only the number of different spots is checked.
        for (Transform* spot : open)
            if (spots->actionSpots.Find(spot)->customer) chosen[spot] += 1;
    }
    EXPECT_EQ(chosen.size(), 3u) << "each admission took a different free spot";
    // One of the four customers is still waiting, so the refusal below comes from the lack of a
    // spot and not from an empty queue.
    const size_t queued = manager->customerQueue.size();
    manager->BringCustomer();
    EXPECT_EQ(manager->customerQueue.size(), queued) << "no free spot: nobody moves";
}

TEST_F(CustomerFlow, ShuffleKeepsEveryEntryAndGivesEachThePlaceOfFirstAlike) {
    OrderedMap<int, int> source;
    for (int i = 0; i < 3; ++i) source.Set(i, i * 10);
    std::map<int, int> firsts;
    for (int trial = 0; trial < 3000; ++trial) {
        const auto shuffled = CustomerManager::Shuffle(source);
        ASSERT_EQ(shuffled.size(), 3u);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(*shuffled.Find(i), i * 10);
        firsts[shuffled.begin()->first] += 1;
    }
    // Each key should come first in about a third of 3000 trials. The spread of such a count is
    // about 26, so 120 allows for chance but not for a real bias.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(firsts[i], 1000, 120) << i;
    EXPECT_EQ(source.begin()->first, 0) << "the source keeps its order";
}

TEST_F(CustomerFlow, AnAdmittedCustomerPaysOneStackAsItPassesTheBooth) {
    FillQueue();
    WarpPlayer({8, 0, -8});
    manager->BringCustomer();
    // Nothing is paid at the admission itself. The payment comes while the customer walks past.
    EXPECT_EQ(booth->gridPositionIndex, 0);
    engine.StepSeconds(8.0f);
    EXPECT_EQ(booth->gridPositionIndex, 1) << "paid once, on its way in";
    ASSERT_TRUE(booth->stackedMoneys[0]);
    EXPECT_EQ(booth->stackedMoneys[0]->transform()->parent(), booth->transform());
    // The stack is the booth's child, but gridPositions are compared with its world position.
    EXPECT_NEAR(glm::distance(booth->stackedMoneys[0]->transform()->position(), booth->gridPositions[0]), 0.0f, 1e-3f);
}

TEST_F(CustomerFlow, APaymentCheckEndsWithItsCustomersTripThroughTheClub) {
    FillQueue();
    GameObject* front = manager->customerQueue[0].get();
    // Admitted, then gone back to the pool before it came near the booth.
    booth->transform()->SetPosition({-12, 0, 8});
    manager->BringCustomer();
    engine.Step();
    PoolManager::instance->AddCustomerToPool(front);
    // Puts the booth right where the customer is. A payment check left over from the first trip
    // would find it in reach and pay at once.
    booth->transform()->SetPosition(front->transform()->position());
    ASSERT_EQ(PoolManager::instance->GetCustomerFromPool(), front);
    engine.StepSeconds(1.0f);
    EXPECT_EQ(booth->gridPositionIndex, 0) << "its next trip does not pay for the last one";
}

TEST_F(CustomerFlow, TheBoothAdmitsOneCustomerEveryInterval) {
    FillQueue();
    booth->welcomeInterval = 2.0f;  // read at the next wait, after the one under way ends
    // Drops the held-back wait of 1e6 s and starts the routine again with the new interval. The
    // checks then fall at 1.9, 2.1 and 4.1 s: none, one and two admitted.
    booth->StopAllCoroutines();
    booth->Start();
    const size_t queued = manager->customerQueue.size();
    engine.StepSeconds(1.9f);
    EXPECT_EQ(manager->customerQueue.size(), queued);
    engine.StepSeconds(0.2f);
    EXPECT_EQ(manager->customerQueue.size(), queued - 1);
    engine.StepSeconds(2.0f);
    EXPECT_EQ(manager->customerQueue.size(), queued - 2);
}

TEST_F(CustomerFlow, RemovingAQueuedCustomerFromItsSpotChangesNothing) {
    FillQueue();
    GameObject* queued = manager->customerQueue[0].get();
    const size_t before = manager->customerQueue.size();
    manager->RemoveCustomerFromQueue(queued);
    EXPECT_EQ(manager->customerQueue.size(), before);
    // A customer in the queue holds no spot yet, so removing it must neither free nor fill one.
    for (const auto& [key, entry] : spots->actionSpots) EXPECT_FALSE(entry.customer);
}

TEST_F(CustomerFlow, DeveloperKeysAdmitACustomerAndStartATroublemakerSpawner) {
    FillQueue();
    test::InjectedPointer keys;
    const size_t queued = manager->customerQueue.size();
    keys.Key("S");
    engine.Step();
    EXPECT_EQ(manager->customerQueue.size(), queued - 1);

    keys.Key("T");
    // One frame for the key press to be seen before the wait for the first troublemaker begins.
    engine.Step();
    engine.StepSeconds(12.5f);
    ASSERT_EQ(manager->activeTM.size(), 1u);
    CustomerStateManager* tm = manager->activeTM[0].get();
    EXPECT_EQ(tm->eCustomerType, ECustomerType::troublemaker);
    EXPECT_EQ(tm->currentState, &tm->tmGoToHangArroundState) << "on its way to its first drink";
    EXPECT_EQ(tm->transform()->parent(), manager->transform());
    EXPECT_EQ(tm->chosenModel, 5);
    // Set with one troublemaker already active, so the limit is reached and 30 s more must not add
    // another.
    manager->maximumAllowedTM = 1;
    engine.StepSeconds(30.0f);
    EXPECT_EQ(manager->activeTM.size(), 1u) << "one at most";
}

TEST_F(CustomerFlow, BuyingAtACounterTakesTheFirstPendingOrderOfItsKind) {
    PlayerAway();
    CustomerStateManager* first = Ordering(Seat());
    CustomerStateManager* second = Ordering(Spot(Table(3) + "/SitPointR"));
    // Changes only the entry in the order list, which makes it red, green, red. The purchase has
    // to find the first red and must neither touch the green nor take the later red as well.
    manager->activeSearchs.Set(second, EOrderType::green);  // as if it wanted green
    CustomerStateManager* third = Ordering(Spot(Table(0) + "/SitPointL"));
    ASSERT_EQ(manager->activeSearchs.size(), 3u);
    // Gives the player money to buy with, since the purchase at the counter is what takes an order
    // off the list.
    money->SetMoneyAmount(100);
    auto* red = test::Find("Club/Bar/BarRed/Station")->GetComponent<Bartender>();
    WarpPlayer(red->takeTransform->position());
    engine.StepSeconds(0.2f);
    EXPECT_FALSE(manager->activeSearchs.Contains(first)) << "the first red order";
    EXPECT_TRUE(manager->activeSearchs.Contains(second));
    EXPECT_TRUE(manager->activeSearchs.Contains(third));
}

}  // namespace
}  // namespace bassline
