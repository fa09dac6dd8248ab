#pragma once
// A small club for carrying and buying: the player carrier (capacity 3), a waiter, a red bar
// (price 5) and a record source (price 2) with 3 x 2 grids, the money manager (100), the pools,
// the sounds and a bare heads-up display. The take points are far from the player's start.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "game/carry/beverage_item.h"
#include "game/economy/money_manager.h"
#include "game/player/player_movement.h"
#include "game/staff/worker_state_manager.h"
#include "game/stations/bartender.h"
#include "game/ui/ui_manager.h"
#include "support/test_engine.h"

namespace bassline::test {

class CounterScene : public ::testing::Test {
protected:
    // Built, life cycle begun, first frame not yet run: fields may still be changed.
    void SetUp() override {
        engine.LoadFile("scenes/counter.json");
        player = test::Find("Player")->GetComponent<WorkerStateManager>();
        waiter = test::Find("Waiter")->GetComponent<WorkerStateManager>();
        red = test::Find("RedBar")->GetComponent<Bartender>();
        records = test::Find("Records")->GetComponent<Bartender>();
        money = MoneyManager::instance.get();
        ui = UIManager::instance.get();
        ASSERT_TRUE(player && waiter && red && records && money && ui);
    }


    BeverageItem* MakeItem(EOrderType kind, Vector3 at = {0, 1, 8}) {
        GameObject* object = Instantiate(Template(engine->content().GetTemplate("Item")), at, Quaternion(1, 0, 0, 0));
        BeverageItem* item = object->GetComponent<BeverageItem>();
        item->SetItemType(kind);
        return item;
    }
    void Stack(std::initializer_list<EOrderType> kinds) {
        for (EOrderType kind : kinds) player->AddBeverageToStack(MakeItem(kind));
    }
    // The text of the counter for `kind`, and whether its parent shows.
    std::string Counter(EOrderType kind) const {
        return ui->beverageCounterTexts[static_cast<size_t>(UIManager::GetConvertedBeverageType(kind))]->text;
    }
    bool CounterShown(EOrderType kind) const {
        const Text* text = ui->beverageCounterTexts[static_cast<size_t>(UIManager::GetConvertedBeverageType(kind))].get();
        return text->transform()->parent()->gameObject()->activeSelf();
    }
    void WarpPlayer(Vector3 to) {
        player->gameObject()->GetComponent<NavMeshAgent>()->Warp(to);
        engine.Step();
    }
    static Vector3 TakePoint(const Bartender& bar) { return bar.takeTransform->position(); }

    TestEngine engine{WithContent(FixtureContent("carry"))};
    WorkerStateManager* player = nullptr;
    WorkerStateManager* waiter = nullptr;
    Bartender* red = nullptr;
    Bartender* records = nullptr;
    MoneyManager* money = nullptr;
    UIManager* ui = nullptr;
};

}  // namespace bassline::test
