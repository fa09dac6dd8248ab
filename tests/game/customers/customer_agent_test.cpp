// A customer at a table of the real club: ordering, being served by the player, giving up,
// leaving and coming back from the pool.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/debug.h"
#include "engine/ui/text.h"
#include "game/customers/order_bubble.h"
#include "game/ui/ui_manager.h"
#include "tests/game/customers/club_fixture.h"

namespace bassline {
namespace {

using test::ClubWithCustomers;
using CustomerAgent = ClubWithCustomers;

// Follows one unserved customer from its order to its return to the pool. The steps add up on one
// timeline, so changing one wait shifts every later check.
TEST_F(CustomerAgent, OrdersTheActiveBarsDrinkShowsItsBubbleAndGivesUpAfterTwelveSeconds) {
    CustomerStateManager* customer = Ordering();
    EXPECT_EQ(customer->orderType, EOrderType::red) << "only the red bar is open";
    EXPECT_TRUE(manager->activeSearchs.Contains(customer));
    EXPECT_EQ(customer->CustomerAnimation()->currentState(), "WorkerAngrySit");
    auto* bubble = customer->Particle(CustomerParticle::red)->gameObject()->GetComponent<OrderBubble>();
    EXPECT_TRUE(bubble->isShown()) << "the red bubble";
    EXPECT_FALSE(customer->Particle(CustomerParticle::green)->gameObject()->GetComponent<OrderBubble>()->isShown());

    // Ordering() returns about 0.1 s into the order, so this stops near 10.6 s, after the second
    // repeat and before the limit. The next 1.5 s carry it to about 12.1 s, just past the limit.
    engine.StepSeconds(10.5f);
    EXPECT_EQ(customer->currentState, &customer->customerOrderState);
    EXPECT_EQ(customer->customerOrderState.orderCounter, 2) << "shown again at 4 and 8 s";
    engine.StepSeconds(1.5f);
    EXPECT_EQ(customer->currentState, &customer->customerLeaveState) << "gone 12 s after ordering";
    EXPECT_FALSE(bubble->isShown());
    EXPECT_TRUE(Playing(customer, CustomerParticle::displeasure));
    EXPECT_FALSE(manager->activeSearchs.Contains(customer));
    EXPECT_EQ(spots->actionSpots.Find(Seat())->customer.get(), nullptr) << "the seat is free again";
    EXPECT_EQ(customer->orderType, EOrderType::red) << "an unserved customer keeps its order";
    EXPECT_EQ(CountMoneyPickups(), 0);

    // The leave began at most about 0.1 s before this wait, so 14.8 s stays short of the 15 s
    // limit and the 0.3 s after it goes past.
    engine.StepSeconds(14.8f);
    EXPECT_TRUE(customer->gameObject()->activeSelf());
    EXPECT_LT(glm::distance(customer->transform()->position(), spots->leavePos->position()), 3.5f) << "out on the street";
    EXPECT_TRUE(customer->Agent()->isStopped()) << "standing, not pushing into the others there";
    engine.StepSeconds(0.3f);
    EXPECT_FALSE(customer->gameObject()->activeSelf()) << "back in the pool 15 s after it started to leave";
    EXPECT_EQ(PoolManager::instance->GetCustomerFromPool(), customer->gameObject()) << "and handed out again";
}

// Runs the same scene on both sides of the limit. Each pass must end with the seat free, the tray
// empty and no pickups lying about, since the next one uses the same seat and counts from zero.
TEST_F(CustomerAgent, ServedJustBeforeTheEndIsPleasedButAtTwelveSecondsItHasLeft) {
    for (const float wait : {11.9f, 12.0f}) {
        SCOPED_TRACE(wait);
        PlayerAway();
        CustomerStateManager* customer = Ordering();
        // The player waits next to it with nothing to give; the drink arrives at `wait`.
        WarpPlayer(customer->transform()->position() + Vector3(0, 0, -1.2f));
        const CustomerOrderState& order = customer->customerOrderState;
        // elapsedTime starts again with each repeat of the bubble, so the full wait is 4 s per
        // counted repeat plus the current part: 2 repeats and 3.9 s make 11.9 s. The small margin
        // keeps float rounding from adding a frame, and the state check ends the loop if the
        // customer leaves first.
        while (customer->currentState == &order && order.elapsedTime + 4.0f * static_cast<float>(order.orderCounter) < wait - 1e-3f)
            engine.Step();
        GiveDrink(EOrderType::red);
        // The player has long been in range by now, so the hand-off needs no further waiting and
        // two frames are enough.
        engine.Step(2);
        if (wait < 12) {
            EXPECT_EQ(customer->currentState, &customer->customerSatisfactionState);
            EXPECT_EQ(CountMoneyPickups(), customer->moneyThrowCounts.red);
            EXPECT_EQ(customer->orderType, EOrderType::empty);
            EXPECT_TRUE(player->stackedBeverages.empty());
        } else {
            EXPECT_EQ(customer->currentState, &customer->customerLeaveState);
            EXPECT_EQ(CountMoneyPickups(), 0);
            EXPECT_EQ(player->stackedBeverages.size(), 1u) << "the drink stays on the tray";
            player->RemoveAllBeverages();
        }
        PlayerAway();
        // A pleased customer stays 15 s and then takes 15 s to leave, 30 s in all; the extra
        // second is slack. The customer that gave up needs only the second half.
        engine.StepSeconds(31.0f);  // leave, return to the pool, free the seat
        // Pickups left over from the first pass would be counted in the second, which expects
        // none.
        for (Money* pickup : Scene::FindObjectsOfType<Money>()) Destroy(pickup->gameObject());
        engine.Step();
    }
}

// The red drink lies between two blue ones, so serving it has to pick by kind and not by position,
// and has to close the gap it leaves in the middle of the tray.
TEST_F(CustomerAgent, TheServedDrinkLandsOnTheTableAndThePickupsPayThroughTheMultiplier) {
    money->groundMoneyValuePerStack = 1.5f;
    PlayerAway();
    CustomerStateManager* customer = Ordering();
    BeverageItem* blue = GiveDrink(EOrderType::blue);
    BeverageItem* red = GiveDrink(EOrderType::red);
    BeverageItem* top = GiveDrink(EOrderType::blue);
    // Served while the items are still jumping onto the tray.
    WarpPlayer(customer->transform()->position() + Vector3(0, 0, -1.5f));
    // The frame limit keeps a hand-off that does not come from hanging the test; the assertion
    // after it then reports the state.
    for (int i = 0; i < 30 && customer->currentState == &customer->customerOrderState; ++i) engine.Step();
    PlayerAway();  // before its pickups can be touched
    ASSERT_EQ(customer->currentState, &customer->customerSatisfactionState);
    EXPECT_EQ(customer->currentBeverage.get(), red->gameObject());
    EXPECT_EQ(red->transform()->parent(), customer->transform());
    ASSERT_EQ(player->stackedBeverages.size(), 2u);
    // The index is the next free slot: three drinks less one leaves slots 0 and 1 filled, so it
    // must be 2. If it stayed at 3, the next drink would be stacked above a gap.
    EXPECT_EQ(player->currentStackIndex, 2);
    EXPECT_EQ(player->stackedBeverages[1].get(), top);
    engine.StepSeconds(0.4f);
    EXPECT_NEAR(glm::distance(top->transform()->localPosition(), player->stackPositions[1]), 0.0f, 1e-4f)
        << "the item above drops into the freed slot, whatever jump it was in";
    EXPECT_NEAR(glm::distance(blue->transform()->localPosition(), player->stackPositions[0]), 0.0f, 1e-4f);
    // The only red drink has left the tray, so its counter must read zero although two blue ones
    // remain.
    EXPECT_EQ(UIManager::instance->beverageCounterTexts[static_cast<size_t>(UIManager::GetConvertedBeverageType(EOrderType::red))]->text,
              "0");
    engine.StepSeconds(0.6f);
    EXPECT_NEAR(glm::distance(red->transform()->position(), Seat()->GetChild(0)->position()), 0.0f, 1e-3f)
        << "jumped onto the table in front of the seat";

    // Walk over the pickups once they can be collected: 3 pickups of 3, each credited as 4.
    engine.StepSeconds(1.0f);
    const int32_t before = money->moneyAmount;
    const std::vector<Money*> pickups = Scene::FindObjectsOfType<Money>();
    ASSERT_EQ(pickups.size(), 3u);
    for (Money* pickup : pickups) {
        pickup->transform()->SetPosition({-3, 0, -9});  // somewhere open, where the player can stand
        WarpPlayer({-3, 0, -9});
        engine.Step(3);
        PlayerAway();
        engine.Step(3);
    }
    // Each pickup is multiplied and cut to a whole number on its own: 3 x 1.5 = 4.5 is credited as
    // 4, making 12. Multiplying the sum instead would come to 13.5.
    EXPECT_EQ(money->moneyAmount - before, 3 * 4);

    // The Ref is taken while the drink still exists and turns false once the object is destroyed,
    // so it can be tested later, when the plain pointer no longer may be used.
    const Ref<GameObject> drink = red->gameObject();
    // The stay began before the checks above, so after these 15 s its limit has passed, while the
    // 15 s walk out is still under way.
    engine.StepSeconds(15.0f);
    EXPECT_EQ(customer->currentState, &customer->customerLeaveState) << "pleased customers stay 15 s";
    engine.StepSeconds(0.2f);
    EXPECT_FALSE(drink) << "its drink shrinks away as it leaves";
}

// Being in range is not enough to serve. The hand-off repeats with only a green drink on the tray
// for a red order, and must neither take the drink nor end the order.
TEST_F(CustomerAgent, APlayerWithoutTheRightDrinkIsHandedTheCustomerEveryFrameAndNothingChanges) {
    PlayerAway();
    CustomerStateManager* customer = Ordering();
    GiveDrink(EOrderType::green);
    WarpPlayer(customer->transform()->position() + Vector3(0, 0, -1.5f));
    engine.StepSeconds(0.5f);
    EXPECT_EQ(customer->currentState, &customer->customerOrderState);
    EXPECT_EQ(player->currentCustomer.get(), customer);
    EXPECT_EQ(player->currentState, &player->playerIdleState) << "each hand-off serves nothing and idles";
    EXPECT_EQ(player->stackedBeverages.size(), 1u);
}

TEST_F(CustomerAgent, TheTimeInRangeIsSummedOverVisits) {
    PlayerAway();
    CustomerStateManager* customer = Ordering();
    // Taken once, so that both visits stand on exactly the same point and differ only in their
    // length.
    const Vector3 near = customer->transform()->position() + Vector3(0, 0, -1.5f);
    const CustomerOrderState& order = customer->customerOrderState;
    GiveDrink(EOrderType::red);
    // About 0.06 s in range, away, then back: the hand-off comes once 0.1 s are spent in all.
    WarpPlayer(near);
    for (int i = 0; i < 30 && order.elapsedPlayerTouchTime < 0.05f; ++i) engine.Step();
    PlayerAway();
    engine.StepSeconds(0.5f);
    // Read after half a second away: a value still at 0.05 s or more shows that walking off does
    // not reset the sum.
    const float firstVisit = order.elapsedPlayerTouchTime;
    EXPECT_GE(firstVisit, 0.05f);
    EXPECT_LE(firstVisit, 0.1f);
    EXPECT_EQ(customer->currentState, &order) << "0.1 s or less triggers nothing";
    WarpPlayer(near);
    for (int i = 0; i < 60 && customer->currentState == &order; ++i) engine.Step();
    EXPECT_EQ(customer->currentState, &customer->customerSatisfactionState);
    EXPECT_GT(order.elapsedPlayerTouchTime, 0.1f);
    // The hand-off comes on the first frame that takes the sum past 0.1 s, so it can overshoot by
    // one frame at 60 per second, about 0.017 s. The bound allows one and a half, 0.125 s.
    EXPECT_LT(order.elapsedPlayerTouchTime, 0.1f + 1.5f / 60.0f) << "the second visit only made up the rest";
}

TEST_F(CustomerAgent, ThrowsItsMoneyCountByTheDrinkAndNothingWithCountsOfZero) {
    CustomerStateManager* customer = Ordering();
    // Value-initialised counts stand for a customer that pays nothing; being served must still
    // work and only the pickups be left out.
    customer->moneyThrowCounts = MoneyThrowCounts{};
    PlayerAway();
    GiveDrink(EOrderType::red);
    WarpPlayer(customer->transform()->position() + Vector3(0, 0, -1.5f));
    engine.StepSeconds(0.3f);
    EXPECT_EQ(customer->currentState, &customer->customerSatisfactionState);
    EXPECT_EQ(CountMoneyPickups(), 0);
    engine.StepSeconds(15.0f);
    EXPECT_EQ(customer->currentState, &customer->customerLeaveState) << "still stays 15 s";

    struct Case {
        EOrderType type;
        CustomerParticle bubble;
    };
    using P = CustomerParticle;
    // Only red, green and blue have a bubble of their own. Everything else tried here, the raw
    // values 3, 5 and 7 included, falls back to vomit, so the lookup gives a usable slot for them
    // too.
    for (const Case c : {Case{EOrderType::empty, P::vomit}, Case{EOrderType::record, P::vomit}, Case{EOrderType::red, P::red},
                         Case{static_cast<EOrderType>(3), P::vomit}, Case{EOrderType::green, P::green},
                         Case{static_cast<EOrderType>(5), P::vomit}, Case{EOrderType::blue, P::blue},
                         Case{static_cast<EOrderType>(7), P::vomit}})
        EXPECT_EQ(OrderParticleFor(c.type), c.bubble) << static_cast<int>(c.type);
    // Four different counts make a mix-up between drinks visible. They are filled by position, so
    // reordering the struct's fields would change which drink each number belongs to: empty 1,
    // green 2, blue 3, red 4. Kinds without a field give 0.
    customer->moneyThrowCounts = MoneyThrowCounts{1, 2, 3, 4};
    const std::pair<EOrderType, int> counts[] = {{EOrderType::empty, 1}, {EOrderType::green, 2}, {EOrderType::blue, 3},
                                                 {EOrderType::red, 4}, {EOrderType::record, 0}, {static_cast<EOrderType>(5), 0}};
    for (const auto& [type, count] : counts) {
        customer->orderType = type;
        EXPECT_EQ(customer->GetMoneyCount(), count) << static_cast<int>(type);
    }
}

// The looks shown now: the active children of the model container.
std::vector<int> ShownLooks(const CustomerStateManager* customer) {
    std::vector<int> shown;
    // The container is reached by position, as the first child of the customer's first child.
    // Putting another child ahead of either in the template would make this read the wrong
    // objects.
    Transform* looks = customer->transform()->GetChild(0)->GetChild(0);
    for (int child = 0; child < looks->childCount(); ++child)
        if (looks->GetChild(child)->gameObject()->activeSelf()) shown.push_back(child);
    return shown;
}

// Covers what a pooled object must keep and what it must shed between trips: its standard look
// stays, while the troublemaker look and a changed walking speed do not.
TEST_F(CustomerAgent, EachTripWearsTheLookOfItsTypeAndWalksAtTheTemplatesSpeed) {
    // A fixed seed makes the random looks the same on each run.
    Random::InitState(5);
    std::vector<CustomerStateManager*> customers;
    // All eight are held at once, so they are eight different objects and none is a reused one
    // with a look from an earlier trip.
    for (int i = 0; i < 8; ++i) {
        GameObject* object = PoolManager::instance->GetCustomerFromPool();
        auto* customer = object->GetComponent<CustomerStateManager>();
        customer->SetCustomerType(i == 0 ? ECustomerType::troublemaker : ECustomerType::standard);
        customers.push_back(customer);
    }
    const float templateSpeed = customers[0]->Agent()->speed();
    for (CustomerStateManager* customer : customers) {
        const std::vector<int> shown = ShownLooks(customer);
        ASSERT_EQ(shown.size(), 1u) << "shown from the moment the type is given";
        if (customer == customers[0]) EXPECT_EQ(shown[0], 5) << "the troublemaker look";
        else EXPECT_TRUE(shown[0] >= 0 && shown[0] <= 3) << shown[0];
        EXPECT_EQ(customer->chosenModel, shown[0]);
    }
    engine.Step();
    EXPECT_EQ(ShownLooks(customers[0]), std::vector<int>{5}) << "the first frame keeps it";

    // Back in the pool after a led walk out, and out again as the other type, then as the first.
    CustomerStateManager* wasCustomer = customers[1];
    // Noted before the object goes out as a troublemaker, to compare with after it has come back
    // to the standard type.
    const int standardLook = wasCustomer->chosenModel;
    // An empty look means that any of the standard looks 0 to 3 will do. The first trip needs
    // this, as its object has only been a troublemaker and has no earlier standard look to return
    // to.
    struct Trip {
        CustomerStateManager* customer;
        ECustomerType type;
        std::vector<int> look;
    };
    // The order matters: the third trip checks that the second, as a troublemaker, did not make
    // the object forget its standard look.
    for (const Trip& trip : {Trip{customers[0], ECustomerType::standard, {}}, Trip{wasCustomer, ECustomerType::troublemaker, {5}},
                             Trip{wasCustomer, ECustomerType::standard, {standardLook}}}) {
        trip.customer->Agent()->SetSpeed(3.4f);  // a bodyguard's, given at the catch
        PoolManager::instance->AddCustomerToPool(trip.customer->gameObject());
        EXPECT_TRUE(ShownLooks(trip.customer).size() == 1) << "the pool changes no look";
        GameObject* again = PoolManager::instance->GetCustomerFromPool();
        // The checks below read trip.customer, so they mean something only if the pool hands back
        // the very object just returned.
        ASSERT_EQ(again, trip.customer->gameObject());
        EXPECT_EQ(trip.customer->Agent()->speed(), templateSpeed) << "a new trip at its own pace";
        trip.customer->SetCustomerType(trip.type);
        const std::vector<int> shown = ShownLooks(trip.customer);
        ASSERT_EQ(shown.size(), 1u);
        if (trip.look.empty()) EXPECT_TRUE(shown[0] >= 0 && shown[0] <= 3) << shown[0];
        else EXPECT_EQ(shown, trip.look) << "a standard look is kept by its object";
        engine.Step();
    }
}

TEST_F(CustomerAgent, DismissedWhileOrderingLeavesTheOrderListFleesAndCanOrderAgainLater) {
    PlayerAway();
    CustomerStateManager* customer = Ordering();
    customer->SwitchState(customer->customerDismissState);
    EXPECT_FALSE(manager->activeSearchs.Contains(customer));
    EXPECT_EQ(customer->CustomerAnimation()->currentState(), "RunLookBack");
    EXPECT_TRUE(Playing(customer, CustomerParticle::fright));
    // A routine still running after the switch could go on serving a customer that is already
    // fleeing.
    EXPECT_EQ(customer->runningRoutineCount(), 0u) << "the hand-off stopped";
    engine.StepSeconds(15.1f);
    ASSERT_FALSE(customer->gameObject()->activeSelf());
    EXPECT_EQ(CountMoneyPickups(), 0);
    // A second trip to another table shows that the dismissal left nothing behind in the object
    // that keeps it from sitting down, ordering and joining the list again.
    CustomerStateManager* again = Ordering(Spot(Table(3) + "/SitPointR"));
    EXPECT_EQ(again, customer) << "the same object from the pool";
    EXPECT_TRUE(manager->activeSearchs.Contains(customer));
}

// The customer starts to leave at 0 s and is dismissed at 5 s, so two 15 s waits could end in one
// trip, at 15 s and at 20 s. Entered twice, the object could be handed out as two customers at
// once.
TEST_F(CustomerAgent, LeavingTwiceInOneTripReturnsItToThePoolOnce) {
    CustomerStateManager* customer = SendTo(Seat());
    customer->SwitchState(customer->customerLeaveState);
    engine.StepSeconds(5.0f);
    customer->SwitchState(customer->customerDismissState);
    // This reaches 15.5 s, after the first wait would end and before the second, so being back
    // already shows that the dismissal did not start the time afresh.
    engine.StepSeconds(10.5f);
    ASSERT_FALSE(customer->gameObject()->activeSelf());
    const size_t pooled = static_cast<size_t>(std::count_if(
        PoolManager::instance->customerPool.begin(), PoolManager::instance->customerPool.end(),
        [customer](const Ref<GameObject>& o) { return o.get() == customer->gameObject(); }));
    EXPECT_EQ(pooled, 1u);
    // At 21.5 s the second wait would have ended as well, and the count must still be one.
    engine.StepSeconds(6.0f);
    EXPECT_EQ(std::count_if(PoolManager::instance->customerPool.begin(), PoolManager::instance->customerPool.end(),
                            [customer](const Ref<GameObject>& o) { return o.get() == customer->gameObject(); }),
              1);
}

}  // namespace
}  // namespace bassline
