#pragma once
// The real club with its customers held back: the spawner and the ticket booth wait until a
// test lets them go, so each test seats, serves and admits customers by hand.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/fx/particle_system.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/scene_manager.h"
#include "game/carry/beverage_item.h"
#include "game/customers/action_spot.h"
#include "game/customers/customer_manager.h"
#include "game/customers/customer_state_manager.h"
#include "game/customers/spot_manager.h"
#include "game/economy/money.h"
#include "game/economy/money_manager.h"
#include "game/growth/unlockable.h"
#include "game/pools/pool_manager.h"
#include "game/staff/worker_state_manager.h"
#include "game/stations/bartender.h"
#include "game/stations/ticket_master.h"
#include "game/utility/constant_container.h"
#include "support/test_engine.h"

namespace bassline::test {

class ClubWithCustomers : public ::testing::Test {
protected:
    static constexpr float kHeldBack = 1e6f;

    ClubWithCustomers() = default;
    explicit ClubWithCustomers(TestEngineOptions options) : engine(std::move(options)) {}

    void SetUp() override {
        engine.LoadFile("scenes/club.json");
        manager = CustomerManager::instance.get();
        spots = SpotManager::instance.get();
        booth = test::Find("Club/TicketBooth")->GetComponent<TicketMaster>();
        player = test::Find("Player")->GetComponent<WorkerStateManager>();
        money = MoneyManager::instance.get();
        ASSERT_TRUE(manager && spots && booth && player && money);
        manager->customerSpawnInterval = kHeldBack;
        booth->welcomeInterval = kHeldBack;
        OpenTheClub();
        engine.Step(2);
    }

    // Lets the spawner go at `interval` (the held-back wait under way is dropped).
    void SpawnEvery(float interval) {
        manager->customerSpawnInterval = interval;
        manager->StopAllCoroutines();
        manager->CustomerSpawner();
    }
    // Fills the queue (four customers), then holds the spawner back again.
    void FillQueue() {
        SpawnEvery(0.3f);
        engine.StepSeconds(6.0f);
        SpawnEvery(kHeldBack);
        ASSERT_EQ(manager->customerQueue.size(), 4u);
    }

    static Transform* Spot(const std::string& path) { return test::Find(path)->transform(); }
    static Transform* Seat() { return Spot("Club/Tables/UnlockTable1/Table1/SitPointL"); }
    static Transform* DancePlace() { return Spot("Club/UnlockDanceFloor/DanceFloor/DanceSpots/DanceSpot0"); }
    // Table n's object, under its pad.
    static std::string Table(int n) {
        const std::string name = "Table" + std::to_string(n);
        return "Club/Tables/Unlock" + name + "/" + name;
    }
    // Every table and the dance floor bought (before the first frame); the green and blue bars,
    // the lounge and the staff are left for sale.
    static void OpenTheClub() {
        for (const char* part : {"Club/Tables/UnlockTable1", "Club/Tables/UnlockTable2", "Club/Tables/UnlockTable3",
                                 "Club/UnlockDanceFloor"})
            test::Find(part)->GetComponent<Unlockable>()->attachedUnlockType = EUnlockType::Unlocked;
    }
    // Buys the bar "BarGreen" or "BarBlue" now, as its pad does.
    static void BuyBar(const std::string& name) { test::Find("Club/Bar/Unlock" + name)->GetComponent<Unlockable>()->SetUnlockCost(0); }

    // A customer from the pool sent to `spot` as the flow would send it, standing next to it.
    CustomerStateManager* SendTo(Transform* spot, ECustomerType type = ECustomerType::standard) {
        GameObject* object = PoolManager::instance->GetCustomerFromPool();
        auto* customer = object->GetComponent<CustomerStateManager>();
        customer->Agent()->Warp(spot->position() + Vector3(0.5f, 0, -0.5f));
        customer->SetCustomerType(type);
        customer->playerWorkerStateManager = player;
        spots->actionSpots.Find(spot)->customer = object;
        customer->SwitchStateToAction(spot->gameObject()->GetComponent<ActionSpot>()->GetActionState(), spot);
        return customer;
    }
    // Seated and ordering: 1 s after sitting down.
    CustomerStateManager* Ordering(Transform* seat = Seat()) {
        CustomerStateManager* customer = SendTo(seat);
        engine.StepSeconds(1.1f);
        EXPECT_EQ(customer->currentState, &customer->customerOrderState);
        return customer;
    }

    BeverageItem* GiveDrink(EOrderType kind) {
        GameObject* object =
            Instantiate(Template(engine->content().GetTemplate("BeverageItem")), player->transform()->position(), Quaternion(1, 0, 0, 0));
        auto* item = object->GetComponent<BeverageItem>();
        item->SetItemType(kind);
        player->AddBeverageToStack(item);
        return item;
    }
    void WarpPlayer(Vector3 to) { player->Agent()->Warp(to); }
    void PlayerAway() { WarpPlayer({10, 0, -10}); }

    bool Playing(CustomerStateManager* customer, CustomerParticle slot) const {
        const ParticleSystem* effect = customer->Particle(slot);
        return effect->isPlaying() || effect->particleCount() > 0;
    }
    static int CountMoneyPickups() { return static_cast<int>(Scene::FindObjectsOfType<Money>().size()); }

    TestEngine engine;
    CustomerManager* manager = nullptr;
    SpotManager* spots = nullptr;
    TicketMaster* booth = nullptr;
    WorkerStateManager* player = nullptr;
    MoneyManager* money = nullptr;
};

}  // namespace bassline::test
