// The club drawn off-screen while the player leads a troublemaker past the tables, a puddle of
// vomit on the floor behind: the troublemaker, its leader and the vomit read at a glance.
// BASSLINE_SHOTS=DIR keeps the picture there.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/pose_table.h"
#include "engine/content/content.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/scene_manager.h"
#include "game/customers/action_spot.h"
#include "game/customers/customer_state_manager.h"
#include "game/customers/spot_manager.h"
#include "game/customers/vomit.h"
#include "game/growth/unlockable.h"
#include "game/pools/pool_manager.h"
#include "game/staff/worker_state_manager.h"
#include "support/game/offscreen_club.h"
#include "support/injected_pointer.h"

namespace bassline {
namespace {

class TroubleRender : public test::OffscreenClub {
protected:
    CustomerStateManager* FromPool(ECustomerType type, Vector3 at) {
        auto* c = PoolManager::instance->GetCustomerFromPool()->GetComponent<CustomerStateManager>();
        c->Agent()->Warp(at);
        c->SetCustomerType(type);
        c->playerWorkerStateManager = player;
        return c;
    }
    void Seat(const std::string& table, const char* side) {
        Transform* spot = test::Find("Club/Tables/Unlock" + table + "/" + table + "/SitPoint" + side)->transform();
        CustomerStateManager* c = FromPool(ECustomerType::standard, spot->position() + Vector3(0.4f, 0, -0.4f));
        SpotManager::instance->actionSpots.Find(spot)->customer = c->gameObject();
        c->SwitchStateToAction(spot->gameObject()->GetComponent<ActionSpot>()->GetActionState(), spot);
    }

    WorkerStateManager* player = nullptr;
};

TEST_F(TroubleRender, ThePlayerLeadingATroublemakerPastTheTablesReadsAtAGlance) {
    for (const char* part : {"Club/Tables/UnlockTable1", "Club/Tables/UnlockTable2", "Club/Tables/UnlockTable3"})
        test::Find(part)->GetComponent<Unlockable>()->attachedUnlockType = EUnlockType::Unlocked;
    engine->Step(2);
    player = test::Find("Player")->GetComponent<WorkerStateManager>();
    player->Agent()->Warp({-0.5f, 0, -1.6f});
    Seat("Table1", "L");
    Seat("Table1", "R");
    Seat("Table3", "L");
    Seat("Table0", "R");

    // Vomit left by the aisle, before anybody has run from it.
    GameObject* puddle = Instantiate(Template(engine->engine().content().GetTemplate("Vomit")), {-5.2f, 0, -3.0f},
                                     Quaternion(1, 0, 0, 0));
    puddle->GetComponent<Vomit>()->startDelay = 1000;

    CustomerStateManager* tm = FromPool(ECustomerType::troublemaker, {-0.5f, 0, -0.8f});
    engine->Step();  // its look is chosen on its first frame
    tm->currentTargetTransform = player->transform();
    tm->Agent()->SetSpeed(player->Agent()->speed());
    tm->SwitchState(tm->tmParalyseState);

    // The player walks down the aisle towards the door, the troublemaker in tow.
    test::InjectedPointer pointer;
    const Vector2 press{540, 500};
    pointer.Down(press);
    engine->Step();
    for (int frame = 0; frame < 45; ++frame) {
        pointer.Move(press + Vector2(frame % 2, -200));
        engine->Step();
    }
    ASSERT_EQ(tm->currentState, &tm->tmParalyseState);
    const Vector3 leader = player->transform()->position();
    const Vector3 follower = tm->transform()->position();
    EXPECT_LT(follower.z - leader.z, 2.0f) << "close behind";
    EXPECT_GT(follower.z, leader.z) << "behind: the player walks towards -z";
    EXPECT_EQ(tm->CustomerAnimation()->currentState(), "SadWalk");

    // The red mohawk on the troublemaker's head, and the yellow-green puddle.
    const Transform* mohawk = tm->transform()->GetChild(0)->GetChild(0)->GetChild(5)->Find("Spine/Neck/Mohawk");
    ASSERT_NE(mohawk, nullptr);
    PoseTable poses;  // where the figure's pose draws it (the head hangs as it is led)
    poses.Build(*EngineCore::GetSystem<AnimationSystem>());
    const test::Rgb hair = PixelOf(Vector3(poses.PosedWorld(*mohawk)[3]));
    EXPECT_GT(hair.r, 170);
    EXPECT_GT(hair.r, hair.g + 60) << "red, whatever glow the light adds";
    const test::Rgb vomit = PixelOf(puddle->transform()->position() + Vector3(0.3f, 0.04f, -0.3f));
    EXPECT_GT(vomit.g, 110) << "the puddle shows on the dark floor";
    EXPECT_GT(vomit.r, 80);
    EXPECT_LT(vomit.b, 80) << "yellow-green, not the floor's blue";

    if (const char* dir = std::getenv("BASSLINE_SHOTS")) {
        EXPECT_TRUE(renderer->SaveScreenshot(std::filesystem::path(dir) / "troublemaker_led_out.png"));
    }
}

}  // namespace
}  // namespace bassline
