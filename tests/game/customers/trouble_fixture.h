#pragma once
// The real club with troublemakers: brought in as the spawner brings them, and a player steered
// with the on-screen stick as a finger would.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "game/customers/vomit.h"
#include "support/injected_pointer.h"
#include "tests/game/customers/club_fixture.h"

namespace bassline::test {

class ClubWithTrouble : public ClubWithCustomers {
protected:
    // A troublemaker from the pool, put in play as the spawner does; `visitsMade` of its three
    // hang-around visits are behind it already (3: it goes making trouble at once).
    CustomerStateManager* Troublemaker(int32_t visitsMade = 0) {
        GameObject* object = PoolManager::instance->GetCustomerFromPool();
        auto* tm = object->GetComponent<CustomerStateManager>();
        tm->Agent()->Warp(spots->TMSpawnTransform->position());
        tm->transform()->SetParent(manager->transform(), true);
        tm->playerWorkerStateManager = player;
        tm->SetCustomerType(ECustomerType::troublemaker);
        tm->tmHangAroundState.hangAroundCounter = visitsMade;
        tm->SwitchState(tm->tmHangAroundState);
        manager->activeTM.emplace_back(tm);
        return tm;
    }
    // Puts the troublemaker next to the club's tables, walking to its first vomit spot.
    CustomerStateManager* MakingTrouble() {
        CustomerStateManager* tm = Troublemaker(3);
        tm->Agent()->Warp({-5.0f, 0, -3.2f});
        EXPECT_EQ(tm->currentState, &tm->tmGoToVomitSpotState);
        return tm;
    }

    static std::string State(const CustomerStateManager* c) { return c->currentState ? c->currentState->Name() : ""; }
    static std::string State(const WorkerStateManager* w) { return w->currentState ? w->currentState->Name() : ""; }
    static std::string Animation(const CustomerStateManager* c) { return c->CustomerAnimation()->currentState(); }
    static bool Led(const CustomerStateManager* tm) { return tm->currentState == &tm->tmParalyseState; }

    // Walks the player through `waypoints` with the stick, for at most `limit` seconds; true once
    // within `near` of the last. The finger stays down: the player is moving all along.
    bool SteerPlayerAlong(const std::vector<Vector3>& waypoints, float near, float limit) {
        const Vector2 press{540, 500};
        pointer.Down(press);
        engine.Step();
        const float start = Time::time();
        size_t next = 0;
        for (int frame = 0; Time::time() - start < limit; ++frame) {
            const Vector3 to = waypoints[next] - player->transform()->position();
            const Vector2 flat(to.x, to.z);
            if (glm::length(flat) < near) {
                if (++next == waypoints.size()) return true;
                continue;
            }
            pointer.Move(press + glm::normalize(flat) * 200.0f + Vector2(frame % 2, 0));
            engine.Step();
        }
        return false;
    }
    // The way from the tables' middle aisle, past the ticket desk, out of the door.
    static std::vector<Vector3> WayOut(Vector3 to) {
        return {{-0.5f, 0, -3.2f}, {-0.5f, 0, -12.5f}, {-2.6f, 0, -13.5f}, {-2.6f, 0, -15.0f}, {-1.0f, 0, -16.8f}, to};
    }
    void ReleaseStick() {
        pointer.Up();
        engine.Step();
    }

    InjectedPointer pointer;
};

}  // namespace bassline::test
