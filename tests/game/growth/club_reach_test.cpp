// Every place the player must stand on in the shipped clubs (pads, upgrade points, take points)
// lies on the walkable floor, so no purchase or station is out of reach behind a wall; no ring
// pays for what a player only waits beside (a counter, the booths, the trash can), and none lies
// on the walks the tutorial leads along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_system.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_mesh.h"
#include "engine/runtime/engine.h"
#include "engine/render/camera.h"
#include "game/growth/unlockable.h"
#include "game/growth/upgradeable.h"
#include "game/player/player_movement.h"
#include "game/stations/bartender.h"
#include "game/stations/dj_set.h"
#include "game/stations/ticket_master.h"
#include "game/stations/trash_can.h"
#include "game/ui/guide_target.h"
#include "game/ui/tutorial.h"
#include "game/utility/constant_container.h"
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

constexpr float kPayReach = ArrivalDistanceHolder::CLOSE_RANGE;  // a ring pays a player standing this near

float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Every ring of a club: the pads' pay points and the upgrade points, with what owns each.
struct Ring {
    std::string name;
    const Transform* point;
    const Unlockable* pad;  // null for an upgrade point
};

std::vector<Ring> Rings() {
    std::vector<Ring> rings;
    for (Unlockable* pad : Scene::FindObjectsOfType<Unlockable>(true))
        if (pad->unlockPosition) rings.push_back({pad->gameObject()->Path() + " pad", pad->unlockPosition.get(), pad});
    for (Upgradeable* point : Scene::FindObjectsOfType<Upgradeable>(true))
        if (point->upgradeTransform)
            rings.push_back({point->gameObject()->Path() + " upgrade point", point->upgradeTransform.get(), nullptr});
    return rings;
}

// A pad's ring and a station it buys are never there at once: the ring goes as the station comes.
bool BoughtBy(const GameObject& station, const Ring& ring) {
    const GameObject* bought = ring.pad ? ring.pad->mainParent.get() : nullptr;
    for (const Transform* t = station.transform(); t && bought; t = t->parent())
        if (t == bought->transform()) return true;
    return false;
}

TEST(ClubReach, NoRingPaysForWhatAPlayerWaitsBeside) {
    // Where a player stands still to use a station, and how far that place reaches: a counter's
    // take point, the ticket booth's desk, the DJ booth's plate, the trash can.
    struct Waiting {
        std::string name;
        const GameObject* station;
        Vector3 at;
        float reach;
    };
    constexpr float kMargin = 0.25f;  // between the ring's edge and the farthest place a player waits
    for (const char* club : {"scenes/club.json", "scenes/club_small.json"}) {
        SCOPED_TRACE(club);
        test::TestEngine engine;
        engine.LoadFile(club);
        std::vector<Waiting> places;
        for (Bartender* bar : Scene::FindObjectsOfType<Bartender>(true))
            if (bar->takeTransform)
                places.push_back({bar->gameObject()->Path() + " take point", bar->gameObject(), bar->takeTransform->position(),
                                  ArrivalDistanceHolder::CLOSE_RANGE});
        for (TicketMaster* booth : Scene::FindObjectsOfType<TicketMaster>(true))
            places.push_back({booth->gameObject()->Path(), booth->gameObject(), booth->transform()->position(),
                              ArrivalDistanceHolder::MID_RANGE});
        for (DJSet* deck : Scene::FindObjectsOfType<DJSet>(true))
            if (deck->djPlateTransform)
                places.push_back({deck->gameObject()->Path() + " plate", deck->gameObject(), deck->djPlateTransform->position(),
                                  ArrivalDistanceHolder::MID_RANGE});
        for (TrashCan* can : Scene::FindObjectsOfType<TrashCan>(true))
            places.push_back({can->gameObject()->Path(), can->gameObject(), can->transform()->position(),
                              ArrivalDistanceHolder::CLOSE_RANGE});
        ASSERT_GE(places.size(), 7u);
        const std::vector<Ring> rings = Rings();
        ASSERT_GE(rings.size(), 15u);
        for (const Ring& ring : rings)
            for (const Waiting& place : places) {
                if (BoughtBy(*place.station, ring)) continue;
                EXPECT_GE(FlatDistance(ring.point->position(), place.at), kPayReach + place.reach + kMargin)
                    << ring.name << " pays a player waiting at " << place.name;
            }
    }
}

// The tutorial's legs walked as the guide leads them (the navigation path from one stand point
// to the next, from the player's start): no ring that takes money then lies beside the walk.
TEST(ClubReach, NoRingLiesOnTheTutorialsWalks) {
    constexpr float kMargin = 0.5f;  // a player drifts this far off the guide's path
    for (const char* club : {"scenes/club.json", "scenes/club_small.json"}) {
        SCOPED_TRACE(club);
        test::TestEngine engine;
        engine.LoadFile(club);
        engine.Step(2);
        const Tutorial* tutorial = Scene::FindObjectOfType<Tutorial>(true);
        const PlayerMovement* player = Scene::FindObjectOfType<PlayerMovement>();
        ASSERT_TRUE(tutorial && player);
        std::vector<Vector3> stops{player->transform()->position()};
        for (const Ref<GameObject>* arrow : {&tutorial->jukeBoxArrow, &tutorial->djArrow, &tutorial->bartenderArrow, &tutorial->tableArrow}) {
            const GuideTarget* mark = (*arrow)->GetComponent<GuideTarget>();
            ASSERT_TRUE(mark);
            stops.push_back(mark->StandPosition());
        }
        const int32_t mask = player->gameObject()->GetComponent<NavMeshAgent>()->areaMask();
        // The rings live at the start: pads for sale, upgrade points in the open club.
        std::vector<Ring> live;
        for (const Ring& ring : Rings())
            if (ring.point->gameObject()->activeInHierarchy() &&
                (!ring.pad || ring.pad->attachedUnlockType == EUnlockType::Unlockable))
                live.push_back(ring);
        ASSERT_GE(live.size(), 4u);
        for (size_t leg = 1; leg < stops.size(); ++leg) {
            NavMeshPath path;
            ASSERT_TRUE(NavigationMesh::CalculatePath(stops[leg - 1], stops[leg], mask, path)) << "leg " << leg;
            for (const Ring& ring : live) {
                const Vector3 c = ring.point->position();
                float nearest = std::numeric_limits<float>::infinity();
                for (size_t i = 1; i < path.corners.size(); ++i) {
                    const Vector2 a(path.corners[i - 1].x, path.corners[i - 1].z), b(path.corners[i].x, path.corners[i].z);
                    const Vector2 p(c.x, c.z), ab = b - a;
                    const float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
                    nearest = std::min(nearest, glm::length(p - (a + ab * t)));
                }
                EXPECT_GE(nearest, kPayReach + kMargin) << ring.name << " beside the tutorial's leg " << leg;
            }
        }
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
