// Every place the player must stand on in the shipped clubs (pads, upgrade points, take points)
// lies on the walkable floor, so no purchase or station is out of reach behind a wall.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_system.h"
#include "engine/nav/nav_world.h"
#include "engine/runtime/engine.h"
#include "engine/render/camera.h"
#include "game/growth/unlockable.h"
#include "game/growth/upgradeable.h"
#include "game/player/player_movement.h"
#include "game/stations/bartender.h"
#include "game/stations/ticket_master.h"
#include "support/injected_pointer.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

TEST(ClubReach, PadsUpgradePointsAndTakePointsStandOnTheFloor) {
    for (const char* club : {"scenes/club.json", "scenes/club_small.json"}) {
        SCOPED_TRACE(club);
        test::TestEngine engine;
        engine.LoadFile(club);
        const nav::NavWorld* world = Engine::GetSystem<NavSystem>()->world();
        ASSERT_NE(world, nullptr);
        int checked = 0;
        auto expectOnFloor = [&](const Transform* point, const std::string& what) {
            if (!point) return;
            ++checked;
            const Vector3 p = point->position();
            const auto nearest = world->NearestPoint(p, nav::kAllAreas, 2.0f);
            ASSERT_TRUE(nearest.has_value()) << what << " has no floor within 2 m";
            EXPECT_LT(std::hypot(nearest->x - p.x, nearest->z - p.z), 0.3f) << what << " stands off the walkable floor";
        };
        for (Unlockable* pad : Scene::FindObjectsOfType<Unlockable>(true))
            expectOnFloor(pad->unlockPosition.get(), pad->gameObject()->Path() + " pad");
        for (Upgradeable* point : Scene::FindObjectsOfType<Upgradeable>(true))
            expectOnFloor(point->upgradeTransform.get(), point->gameObject()->Path() + " upgrade point");
        for (Bartender* bar : Scene::FindObjectsOfType<Bartender>(true))
            expectOnFloor(bar->takeTransform.get(), bar->gameObject()->Path() + " take point");
        EXPECT_GT(checked, 15);
    }
}

// A walk up to the ticket booth: from a start on the first club's floor, the stick held towards
// the booth's desk until the player stands against it. The second club is the first mirrored.
struct BoothApproach {
    const char* name;
    friend void PrintTo(const BoothApproach& c, std::ostream* os) { *os << c.name; }
    Vector3 from;
    Vector2 towards;  // world x, z
};

class TicketBoothReach : public ::testing::TestWithParam<BoothApproach> {};

TEST_P(TicketBoothReach, HandsItsMoneyToAPlayerWhoWalksUpToItsDesk) {
    for (const char* club : {"scenes/club.json", "scenes/club_small.json"}) {
        SCOPED_TRACE(club);
        const float mirror = std::string(club).find("small") != std::string::npos ? -1.0f : 1.0f;
        test::TestEngine engine;
        engine.LoadFile(club);
        engine.Step(2);
        auto* booth = Scene::FindObjectOfType<TicketMaster>();
        auto* player = Scene::FindObjectOfType<PlayerMovement>();
        ASSERT_TRUE(booth && player);
        // The first guests pay as they pass the desk.
        ASSERT_TRUE(engine.StepUntil([&] { return booth->HeldCount() >= 2; }, 40).held);

        const BoothApproach& walk = GetParam();
        player->gameObject()->GetComponent<NavMeshAgent>()->Warp(Vector3(walk.from.x * mirror, 0, walk.from.z));
        engine.Step();
        test::InjectedPointer finger;
        const Vector2 press(540, 500);
        finger.Down(press);
        engine.Step();
        // Held until the player makes no more headway against the desk, as a finger lets go.
        // The walk is on the floor; the stick turns it by the camera's heading.
        const Vector2 floor = glm::normalize(Vector2(walk.towards.x * mirror, walk.towards.y));
        const float angle = std::atan2(floor.y, floor.x) + glm::radians(Camera::main()->transform()->eulerAngles().y);
        const Vector2 stick(std::cos(angle), std::sin(angle));
        Vector3 before = player->transform()->position();
        for (int frame = 1; frame <= 300; ++frame) {
            finger.Move(press + stick * 200.0f + Vector2(static_cast<float>(frame % 2), 0));
            engine.Step();
            if (frame % 15 != 0) continue;
            const Vector3 now = player->transform()->position();
            if (frame > 30 && glm::distance(now, before) < 0.05f) break;
            before = now;
        }
        finger.Up();
        engine.Step();
        const Vector3 stood = player->transform()->position();
        const float away = glm::distance(Vector3(stood.x, 0, stood.z), booth->transform()->position());
        EXPECT_TRUE(engine.StepUntil([&] { return booth->HeldCount() == 0; }, 6).held)
            << "stood at (" << stood.x << ", " << stood.z << "), " << away << " m from the booth";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sides, TicketBoothReach,
    ::testing::Values(BoothApproach{"ClubSideStraight", {0, 0, -9}, {0, -1}},
                      BoothApproach{"ClubSideRightHalf", {1.2f, 0, -9}, {0, -1}},
                      BoothApproach{"ClubSideLeftHalf", {-1.2f, 0, -9}, {0, -1}},
                      BoothApproach{"ClubSideAtTheRightCorner", {4, 0, -10}, {-2.5f, -3.6f}},
                      BoothApproach{"ClubSideAtTheLeftCorner", {-4, 0, -10}, {2.5f, -3.6f}},
                      BoothApproach{"FromTheRightEnd", {5, 0, -14}, {-1, 0}},
                      BoothApproach{"DoorSideFromTheStreet", {0.6f, 0, -19}, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bassline
