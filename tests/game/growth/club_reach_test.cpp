// Every place the player must stand on in the shipped clubs (pads, upgrade points, take points)
// lies on the walkable floor, so no purchase or station is out of reach behind a wall.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_system.h"
#include "engine/nav/nav_world.h"
#include "engine/platform/engine.h"
#include "game/growth/unlockable.h"
#include "game/growth/upgradeable.h"
#include "game/stations/bartender.h"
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

}  // namespace
}  // namespace bassline
