// Hired waiters in the real club: a whole cycle from the idle spot through loading and serving
// back to the idle spot, a table served without the player, and two waiters sharing the orders.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "game/customers/customer_manager.h"
#include "tests/game/customers/club_fixture.h"

namespace bassline {
namespace {

// The first act of each test here is to move the player out of play, so what gets served is the
// waiters' doing. The counters are looked up by scene path, the green and blue ones inside the
// objects that unlock them.
class Waiters : public test::ClubWithCustomers {
protected:
    void SetUp() override {
        ClubWithCustomers::SetUp();
        PlayerAway();
        red = test::Find("Club/Bar/BarRed/Station")->GetComponent<Bartender>();
        green = test::Find("Club/Bar/UnlockBarGreen/BarGreen/Station")->GetComponent<Bartender>();
        blue = test::Find("Club/Bar/UnlockBarBlue/BarBlue/Station")->GetComponent<Bartender>();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests use
        // these three pointers without checks of their own.
        ASSERT_TRUE(red && green && blue);
    }

    // The club's own waiter, hired now.
    WorkerStateManager* HireWaiter() {
        // This waiter is already part of the scene, and activating it is what hires it.
        // AnotherWaiter builds a separate object, so both can be in one test.
        GameObject* waiter = test::Find("Club/Staff/UnlockWaiter/Waiter");
        waiter->SetActive(true);
        return waiter->GetComponent<WorkerStateManager>();
    }
    WorkerStateManager* AnotherWaiter() {
        GameObject* object = Instantiate(Template(engine->content().GetTemplate("Waiter")), spots->npcIdleTransform->position(),
                                         Quaternion(1, 0, 0, 0));
        return object->GetComponent<WorkerStateManager>();
    }
    // Makes `customer` want `kind`, keeping its place in the pending list.
    void Wants(CustomerStateManager* customer, EOrderType kind) {
        // The kind is held both on the customer and in the pending list. Changing only one would
        // leave the two disagreeing about what was ordered.
        customer->orderType = kind;
        manager->activeSearchs.Set(customer, kind);
    }
    // Gives an empty string while no state has been entered, so a StepUntil condition can call it
    // at any time and simply compare unequal.
    static std::string State(const WorkerStateManager* worker) { return worker->currentState ? worker->currentState->Name() : ""; }
    // The side letter completes the scene path: table 3 with 'L' ends in "/SitPointL".
    static Transform* TableSeat(int table, char side) {
        return Spot(Table(table) + "/SitPoint" + side);
    }

    Bartender* red = nullptr;
    Bartender* green = nullptr;
    Bartender* blue = nullptr;
};

// The tray holds three drinks but only the red order can be met. The waiter loads a red and two
// random fillers, serves one, finds nothing green among the other two and gives the green order
// up.
TEST_F(Waiters, ServeTheRedOrderAndWithNoGreenDrinkGoBackAndThrowTheRestAway) {
    BuyBar("BarBlue");
    engine.StepSeconds(4.0f);  // the red and blue counters fill up; the green one stays closed and empty
    ASSERT_GE(red->spawnedBeverages.size(), 2u);
    ASSERT_GE(blue->spawnedBeverages.size(), 2u);
    ASSERT_TRUE(green->spawnedBeverages.empty());
    // The order of these two calls matters: the customer who orders first is the first pending
    // one, and the waiter is expected to head for it first.
    CustomerStateManager* first = Ordering(TableSeat(3, 'L'));
    CustomerStateManager* second = Ordering(TableSeat(3, 'R'));
    Wants(first, EOrderType::red);
    Wants(second, EOrderType::green);
    const int32_t balance = money->moneyAmount;
    const size_t redBefore = red->spawnedBeverages.size();

    WorkerStateManager* waiter = HireWaiter();
    engine.Step(1);
    EXPECT_TRUE(waiter->upgradeableUI->activeSelf()) << "its upgrade point shows once it is hired";
    EXPECT_EQ(State(waiter), "WorkerNPCSearchState") << "it starts at its idle spot";
    EXPECT_EQ(waiter->WorkerAnimation()->currentState(), "StackIdle");
    ASSERT_TRUE(engine.StepUntil([&] { return State(waiter) == "WorkerGoToBartenderAreaState"; }, 0.5f).held) << "not reached in time";
    EXPECT_EQ(waiter->WorkerAnimation()->currentState(), "StackWalk");

    // Accepting, loading and claiming happen in one step at the take area.
    ASSERT_TRUE(engine.StepUntil([&] { return State(waiter) == "WorkerGoToCustomerState"; }).held) << "not reached in time";
    EXPECT_LT(glm::distance(waiter->transform()->position(), spots->npcTakeAreaTransform->position()), 1.5f);
    EXPECT_EQ(waiter->currentCustomer.get(), first) << "the first pending customer";
    ASSERT_EQ(waiter->serveList.size(), 1u) << "the red order left the list as the waiter set off";
    EXPECT_EQ(waiter->serveList[0].customer.get(), second);
    EXPECT_EQ(waiter->serveList[0].orderType, EOrderType::green);
    EXPECT_FALSE(manager->activeSearchs.Contains(first)) << "claimed";
    EXPECT_TRUE(manager->activeSearchs.Contains(second)) << "accepted orders stay pending";
    const std::vector<EOrderType> loaded = waiter->StackedKinds();
    ASSERT_EQ(loaded.size(), 3u) << "topped up to capacity with random drinks";
    EXPECT_EQ(loaded[0], EOrderType::red) << "the accepted red first";
    for (EOrderType kind : loaded) EXPECT_NE(kind, EOrderType::green);
    EXPECT_EQ(money->moneyAmount, balance) << "a waiter does not pay";
    // Only a drop is checked, not its size: the accepted red came from this counter, and the
    // random top-up may have taken more from it.
    EXPECT_LT(red->spawnedBeverages.size(), redBefore);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(waiter->stackedBeverages[static_cast<size_t>(slot)]->transform()->localPosition(),
                  waiter->stackPositions[static_cast<size_t>(slot)]);

    // It serves the red drink and, with only green left to serve, heads back.
    std::vector<Ref<BeverageItem>> tray = waiter->stackedBeverages;
    // The tray above is a copy made before serving, so all three drinks can still be followed by
    // their old slot once the waiter's own list shrinks.
    ASSERT_TRUE(engine.StepUntil([&] { return first->currentState == &first->customerSatisfactionState; }).held) << "not reached in time";
    EXPECT_EQ(first->currentBeverage.get(), tray[0]->gameObject());
    // The waiter has already turned back in the same step in which the customer became satisfied,
    // and the unmet green order is gone from its list.
    EXPECT_EQ(State(waiter), "WorkerGoToIdleState");
    EXPECT_TRUE(waiter->serveList.empty());
    ASSERT_EQ(waiter->stackedBeverages.size(), 2u);
    for (int slot = 0; slot < 2; ++slot)
        EXPECT_EQ(waiter->stackedBeverages[static_cast<size_t>(slot)]->transform()->localPosition(),
                  waiter->stackPositions[static_cast<size_t>(slot)])
            << "the rest drop into the freed slot at once";
    EXPECT_EQ(second->currentState, &second->customerOrderState) << "nobody claimed the green customer";

    engine.StepSeconds(0.6f);  // the served drink lands
    EXPECT_LT(glm::distance(tray[0]->transform()->position(), first->currentTargetTransform->GetChild(0)->position()), 1e-3f);
    ASSERT_TRUE(engine.StepUntil([&] { return State(waiter) == "WorkerNPCSearchState"; }).held) << "not reached in time";
    EXPECT_TRUE(waiter->stackedBeverages.empty());
    EXPECT_EQ(waiter->currentStackIndex, 0);
    // One more step lets the destruction take effect before the references are tested. A Ref to a
    // destroyed object tests false, which is how the leftovers are told from the served drink.
    engine.Step();
    EXPECT_FALSE(tray[1]) << "leftovers are destroyed at the idle spot";
    EXPECT_FALSE(tray[2]);
    EXPECT_TRUE(tray[0]) << "the served drink is the customer's";
}

// Both customers want red here, as the drinks they end up with show, so a single load is enough
// for the table.
TEST_F(Waiters, OneWaiterServesAWholeTableWithoutThePlayer) {
    engine.StepSeconds(4.0f);
    CustomerStateManager* left = Ordering(TableSeat(3, 'L'));
    CustomerStateManager* right = Ordering(TableSeat(3, 'R'));
    WorkerStateManager* waiter = HireWaiter();
    // The second customer is claimed with the waiter's last accepted order: it is served all the same.
    ASSERT_TRUE(engine.StepUntil([&] {
        return left->currentState == &left->customerSatisfactionState && right->currentState == &right->customerSatisfactionState;
    }).held) << "not reached in time";
    EXPECT_EQ(left->currentBeverage->GetComponent<BeverageItem>()->orderType, EOrderType::red);
    EXPECT_EQ(right->currentBeverage->GetComponent<BeverageItem>()->orderType, EOrderType::red);
    engine.Step(2);
    // With the player away nobody picks the money up, so the pickups in the scene must equal what
    // the two customers throw for a red drink, added together.
    EXPECT_EQ(CountMoneyPickups(), left->moneyThrowCounts.red + right->moneyThrowCounts.red);
    EXPECT_TRUE(manager->activeSearchs.empty());
    EXPECT_EQ(State(player), "PlayerIdleState") << "the player never came";
    ASSERT_TRUE(engine.StepUntil([&] { return State(waiter) == "WorkerNPCSearchState"; }).held) << "not reached in time";
    EXPECT_TRUE(waiter->stackedBeverages.empty());
}

TEST_F(Waiters, TwoWaitersNeverClaimTheSameCustomer) {
    engine.StepSeconds(8.0f);  // the red counter is full
    std::vector<CustomerStateManager*> customers;
    for (int table : {2, 3})
        for (char side : {'L', 'R'}) customers.push_back(Ordering(TableSeat(table, side)));
    std::vector<WorkerStateManager*> waiters{HireWaiter(), AnotherWaiter()};

    // Gathers, over the whole run, every waiter seen walking to a customer. A set is used because
    // the same walk is seen again on each frame.
    std::map<CustomerStateManager*, std::set<WorkerStateManager*>> claims;
    int bothWalking = 0;
    auto allServed = [&] {
        for (CustomerStateManager* customer : customers)
            if (customer->currentState != &customer->customerSatisfactionState) return false;
        return true;
    };
    const float start = Time::time();
    // The limit of 40 seconds of game time makes a stuck waiter fail the check after the loop
    // instead of hanging the test.
    while (!allServed() && Time::time() - start < 40) {
        engine.Step();
        // Rebuilt on each frame, so it has two entries only when both waiters are walking to a
        // customer at that very moment.
        std::vector<CustomerStateManager*> walkingTo;
        for (WorkerStateManager* waiter : waiters) {
            if (State(waiter) != "WorkerGoToCustomerState") continue;
            CustomerStateManager* customer = waiter->currentCustomer.get();
            claims[customer].insert(waiter);
            walkingTo.push_back(customer);
            EXPECT_FALSE(manager->activeSearchs.Contains(customer)) << "a claimed customer is off the pending list";
        }
        if (walkingTo.size() == 2) {
            ++bothWalking;
            EXPECT_NE(walkingTo[0], walkingTo[1]);
        }
    }
    EXPECT_TRUE(allServed());
    // Guards against an empty pass: if the waiters had never been out together, the comparison of
    // their targets would not have run once.
    EXPECT_GT(bothWalking, 0) << "the two were out at the same time";
    for (const auto& [customer, by] : claims) EXPECT_EQ(by.size(), 1u) << "claimed by one waiter only";
}

TEST_F(Waiters, AWaiterThatCannotReachItsCustomerGivesUpAfterAboutAHundredSeconds) {
    engine.StepSeconds(4.0f);
    CustomerStateManager* customer = Ordering(TableSeat(3, 'L'));
    WorkerStateManager* waiter = HireWaiter();
    ASSERT_TRUE(engine.StepUntil([&] { return State(waiter) == "WorkerGoToCustomerState"; }).held) << "not reached in time";
    const float speed = waiter->Agent()->speed();
    // With no speed the agent never arrives, while the waiter's state goes on being updated, so
    // only its time limit can end the walk.
    waiter->Agent()->SetSpeed(0);  // stuck where it stands
    const float setOff = Time::time();
    // The limit of 120 seconds leaves room beyond the expected 100, so a late surrender shows up
    // as a wrong time in the next check.
    ASSERT_TRUE(engine.StepUntil([&] { return State(waiter) != "WorkerGoToCustomerState"; }, 120).held) << "not reached in time";
    EXPECT_NEAR(Time::time() - setOff, 100.0f, 0.2f);
    EXPECT_EQ(State(waiter), "WorkerGoToIdleState");
    EXPECT_FALSE(manager->activeSearchs.Contains(customer)) << "the claim is not given back";
    EXPECT_FALSE(waiter->stackedBeverages.empty()) << "nothing is dropped on the way";
    // The old speed is needed again for the walk home, since the drinks still carried are thrown
    // away only at the idle spot.
    waiter->Agent()->SetSpeed(speed);
    ASSERT_TRUE(engine.StepUntil([&] { return State(waiter) == "WorkerNPCSearchState"; }).held) << "not reached in time";
    EXPECT_TRUE(waiter->stackedBeverages.empty());
}

}  // namespace
}  // namespace bassline
