// Every money pickup a pleased customer throws in the grown clubs lands where the player can
// touch it. A throw lands up to 2 m from the customer in any direction; a pickup that lands
// farther from the walkable floor than the player's body and the pickup's trigger reach (on a
// sofa against a wall, say) is never collected: its money is lost and it stays in the club for
// good, so over a long game they pile up.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_system.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/customers/action_spot.h"
#include "game/customers/customer_state_manager.h"
#include "game/player/player_movement.h"
#include "support/game/opened_club.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

constexpr float kThrowReach = 2.0f;  // the farthest a throw lands from the customer
// The floor is baked in cells: where its border lies is known to half a cell.
const float kFloorPrecision = nav::NavBakeSettings{}.cellSize / 2;

TEST(PickupReach, EveryThrowFromASeatOrADancePlaceOfTheGrownClubsLandsWithinThePlayersTouch) {
    for (const char* club : {"club", "club_small"}) {
        SCOPED_TRACE(club);
        test::TestEngine engine;
        const std::string file = std::string("scenes/") + club + ".json";
        test::WriteGrownClub(engine.dataDir(), std::string(BASSLINE_SOURCE_DIR) + "/content/" + file, club);
        engine.LoadFile(file);
        engine.Step(2);
        const nav::NavWorld* world = Engine::GetSystem<NavSystem>()->world();
        auto* player = Scene::FindObjectOfType<PlayerMovement>();
        auto* customer = Scene::FindObjectOfType<CustomerStateManager>(true);
        ASSERT_TRUE(world && player && customer);
        // The player's body and the pickup's trigger touch when their centres come this near.
        GameObject* pickup = Instantiate(customer->moneyTemplate);
        const float touch = player->gameObject()->GetComponent<CapsuleCollider>()->radius +
                            pickup->GetComponent<SphereCollider>()->radius;
        Destroy(pickup);

        int spots = 0, outOfReach = 0;
        std::ostringstream where;
        for (ActionSpot* spot : Scene::FindObjectsOfType<ActionSpot>()) {
            ++spots;
            const Vector3 from = spot->transform()->position();
            for (float r = 0; r <= kThrowReach + 1e-3f; r += 0.25f)
                for (int step = 0; step < 24; ++step) {
                    const float a = static_cast<float>(step) * 0.2617994f;  // 15 degrees
                    const Vector3 at = from + Vector3(std::cos(a) * r, 0, std::sin(a) * r);
                    const auto nearest = world->NearestPoint(at, nav::kAllAreas, 3.0f);
                    const float gap = nearest ? std::hypot(nearest->x - at.x, nearest->z - at.z) : 99.0f;
                    if (gap <= touch + kFloorPrecision) continue;
                    if (++outOfReach <= 5)
                        where << "\n  from " << spot->gameObject()->Path() << ": (" << at.x << ", " << at.z << ") is " << gap
                              << " m from the floor";
                }
        }
        EXPECT_GT(spots, 10);
        EXPECT_EQ(outOfReach, 0) << "landing points beyond the player's touch of " << touch << " m:" << where.str();
    }
}

}  // namespace
}  // namespace bassline
