#pragma once
// A small club for buying and upgrading: a money manager (100), the player (capacity 3, speed
// 2.5), five unlockables (First for sale at 9 with the chain Second and Done; Second locked at 10,
// holding a bar with an upgrade point; Done already unlocked; two lounges VipA and VipB that open
// the VIP area), a bar with an upgrade point (base cost 12), the player's upgrade point (base cost
// 10) under a store, the win checker and a display with the four upgrade panels.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/scene_manager.h"
#include "game/economy/money_manager.h"
#include "game/growth/unlockable.h"
#include "game/growth/upgradeable.h"
#include "game/player/player_movement.h"
#include "game/staff/worker_state_manager.h"
#include "game/stations/bartender.h"
#include "game/ui/ui_manager.h"
#include "support/test_engine.h"

namespace bassline::test {


class GrowthScene : public ::testing::Test {
protected:
    // Built, life cycle begun, first frame not yet run: designer fields may still be changed.
    void SetUp() override { Load(); }

    void Load() {
        engine.LoadFile("scenes/growth.json");
        money = MoneyManager::instance.get();
        player = test::Find("Player")->GetComponent<PlayerMovement>();
        first = Pad("First");
        second = Pad("Second");
        done = Pad("Done");
        vipA = Pad("VipA");
        vipB = Pad("VipB");
        barUpgrade = test::Find("Bar")->GetComponent<Upgradeable>();
        playerUpgrade = test::Find("Player/Upgrade")->GetComponent<Upgradeable>();
        lockedBarUpgrade = test::Find("Unlocks/Second/Thing/LockedBar")->GetComponent<Upgradeable>();
        ASSERT_TRUE(money && player && first && second && done && vipA && vipB && barUpgrade && playerUpgrade &&
                    lockedBarUpgrade);
    }

    static Unlockable* Pad(const std::string& name) { return test::Find("Unlocks/" + name)->GetComponent<Unlockable>(); }
    NavMeshAgent* PlayerAgent() const { return player->gameObject()->GetComponent<NavMeshAgent>(); }

    // Puts the player, standing still, at `at`.
    void StandAt(Vector3 at) {
        PlayerAgent()->Warp(at);
        player->isMoving = false;
    }
    static Vector3 PayPoint(const Unlockable& pad) { return pad.unlockPosition->position(); }
    static Vector3 PayPoint(const Upgradeable& point) { return point.upgradeTransform->position(); }

    TestEngine engine{WithContent(FixtureContent("growth"))};
    MoneyManager* money = nullptr;
    PlayerMovement* player = nullptr;
    Unlockable* first = nullptr;
    Unlockable* second = nullptr;
    Unlockable* done = nullptr;
    Unlockable* vipA = nullptr;
    Unlockable* vipB = nullptr;
    Upgradeable* barUpgrade = nullptr;
    Upgradeable* playerUpgrade = nullptr;
    Upgradeable* lockedBarUpgrade = nullptr;
};

}  // namespace bassline::test
