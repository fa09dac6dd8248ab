// The player walking up to the jukebox and round the DJ booth from every side, in both clubs:
// it never walks through the DJ, and its tray, reaching 0.85 m before it at chest height,
// never dips into the jukebox's cabinet.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/scene_manager.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

constexpr int kClub = 2, kSecondClub = 3;

// How far a world point lies from a box drawn by a unit-box mesh (turned about y only).
float DistanceToBox(const Transform& box, const Vector3& point) {
    const Vector3 local = box.InverseTransformPoint(point);
    const Vector3 outside = local - glm::clamp(local, Vector3(-0.5f), Vector3(0.5f));
    return glm::length(Vector3(outside.x, 0, outside.z) * box.lossyScale());
}

class StationClearance : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        engine->scenes().LoadNow(GetParam());
        engine.Step(2);
        player = test::Find<NavMeshAgent>("Player");
        ASSERT_NE(player, nullptr);
        mirror = GetParam() == kClub ? 1.0f : -1.0f;  // the second club is the first mirrored
    }
    // The player starts at `from` and walks at `goal` for three seconds; the least `measure`.
    template <class Measure>
    float Closest(Vector3 from, Vector3 goal, Measure measure) {
        player->Warp(from);
        engine.Step();
        player->SetDestination(goal);
        float closest = 1e9f;
        for (int frame = 0; frame < 180; ++frame) {
            engine.Step();
            closest = std::min(closest, measure(player->transform()->position()));
        }
        return closest;
    }
    Vector3 M(float x, float z) const { return {x * mirror, 0, z}; }

    test::TestEngine engine;
    NavMeshAgent* player = nullptr;
    float mirror = 1;
};

TEST_P(StationClearance, NobodyWalksThroughTheDjAndTheTrayStaysOutOfTheJukebox) {
    const Transform* dj = test::Find("Club/Stage/DJSet/DJ")->transform();
    for (const Vector3 from : {M(11.9f, -0.8f), M(11.9f, 4.7f), M(8.5f, 2.0f)}) {
        const float gap = Closest(from, dj->position(), [&](Vector3 p) { return glm::distance(p * Vector3(1, 0, 1), dj->position() * Vector3(1, 0, 1)); });
        EXPECT_GE(gap, 1.0f) << "walking at the DJ from " << from.x << ", " << from.z;
    }
    const Transform* cabinet = test::Find("Club/RecordSource/Jukebox/Cabinet")->transform();
    for (const Vector3 from : {M(-9.5f, 3.5f), M(-10.2f, 0.4f), M(-12.4f, -1.2f), M(-12.4f, 4.5f)}) {
        const float gap = Closest(from, cabinet->position() * Vector3(1, 0, 1), [&](Vector3 p) { return DistanceToBox(*cabinet, p); });
        EXPECT_GE(gap, 0.85f) << "walking at the jukebox from " << from.x << ", " << from.z;
    }
}

INSTANTIATE_TEST_SUITE_P(BothClubs, StationClearance, ::testing::Values(kClub, kSecondClub));

}  // namespace
}  // namespace bassline
