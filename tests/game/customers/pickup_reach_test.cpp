// Every money pickup a pleased customer throws in the grown clubs lands where the player can
// touch it. A throw lands up to 2 m from the customer in any direction; a pickup that lands
// farther from the walkable floor than the player's body and the pickup's trigger reach (on a
// sofa against a wall, say) is never collected: its money is lost and it stays in the club for
// good, so over a long game they pile up. And it lands where it is seen: on the open floor, not
// under a table top or a seat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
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
#include "game/economy/money.h"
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

TEST(PickupLanding, ThrownMoneyLandsOnTheOpenFloorClearOfTablesAndSeats) {
    for (const char* club : {"club", "club_small"}) {
        SCOPED_TRACE(club);
        test::TestEngine engine;
        const std::string file = std::string("scenes/") + club + ".json";
        test::WriteGrownClub(engine.dataDir(), std::string(BASSLINE_SOURCE_DIR) + "/content/" + file, club);
        engine.LoadFile(file);
        engine.Step(2);
        const nav::NavWorld* world = Engine::GetSystem<NavSystem>()->world();
        ASSERT_TRUE(world);
        std::vector<Vector3> seats;
        for (ActionSpot* spot : Scene::FindObjectsOfType<ActionSpot>())
            if (spot->eActionType == ActionSpot::EActionType::table) seats.push_back(spot->transform()->position());
        // The waiter serves, the pleased customers throw; each note is looked at once it lies still.
        std::vector<Ref<Money>> seen;
        int landed = 0;
        for (int frame = 0; frame < 90 * 60; frame += 10) {
            engine.Step(10);
            for (Money* money : Scene::FindObjectsOfType<Money>()) {
                if (!money->IsCollectable() || std::find(seen.begin(), seen.end(), Ref<Money>(money)) != seen.end()) continue;
                seen.emplace_back(money);
                ++landed;
                const Vector3 at = money->transform()->position();
                const auto floor = world->NearestPoint(at, nav::kAllAreas, 3.0f);
                ASSERT_TRUE(floor);
                EXPECT_LE(std::hypot(floor->x - at.x, floor->z - at.z), 0.05f + kFloorPrecision)
                    << "a note at (" << at.x << ", " << at.z << ") lies off the open floor, under a table or a counter";
                for (const Vector3& seat : seats)
                    EXPECT_GE(std::hypot(seat.x - at.x, seat.z - at.z), 0.5f)
                        << "a note at (" << at.x << ", " << at.z << ") lies under the seat at (" << seat.x << ", " << seat.z << ")";
            }
            if (frame % 600 == 0) std::erase_if(seen, [](const Ref<Money>& m) { return !m; });
        }
        EXPECT_GT(landed, 10) << "notes thrown";
    }
}

}  // namespace
}  // namespace bassline
