// Paths found without walking them: the planner's view of the mesh, for characters that steer
// themselves (the autoplay's joystick) instead of handing a destination to the crowd.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/nav/nav_world.h"
#include "nav_test_layouts.h"

namespace bassline::nav {
namespace {

using testing::Block;
using testing::FlatDistance;
using testing::Floor;
using testing::InsideFootprint;
using testing::kDt;

constexpr std::uint32_t kNoVip = ~(1u << 1);

float Length(const std::vector<glm::vec3>& corners) {
    float total = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) total += FlatDistance(corners[i - 1], corners[i]);
    return total;
}

// Whether any point of the polyline, sampled every 5 cm, lies inside the box's footprint.
bool CrossesFootprint(const std::vector<glm::vec3>& corners, const NavBox& box) {
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const float steps = std::max(1.0f, FlatDistance(corners[i - 1], corners[i]) / 0.05f);
        for (float s = 0; s <= steps; ++s)
            if (InsideFootprint(corners[i - 1] + (corners[i] - corners[i - 1]) * (s / steps), box)) return true;
    }
    return false;
}

struct PathCase {
    const char* name;
    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
    std::vector<NavBox> walkable;
    std::vector<NavBox> obstacles;
    std::uint32_t mask;
    glm::vec3 from, to;
    bool complete;
    glm::vec3 end;       // where the path ends
    float shortest;      // no path is shorter than this
    float longest;       // nor longer than this
    std::size_t fewestCorners;
};

class NavWorldPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(NavWorldPath, LeadsRoundWhatBarsTheWayAndEndsAsNearAsItMay) {
    const PathCase& c = GetParam();
    NavBuildInput input;
    input.areas = {"VipArea"};
    input.walkable = c.walkable;
    input.obstacles = c.obstacles;
    const NavWorld world(NavMesh::Bake(input));

    const NavPath path = world.FindPath(c.from, c.to, c.mask);
    ASSERT_TRUE(path.found());
    EXPECT_EQ(path.complete, c.complete);
    EXPECT_LT(FlatDistance(path.corners.front(), c.from), 0.1f);
    EXPECT_LT(FlatDistance(path.corners.back(), c.end), 0.3f);
    EXPECT_GE(path.corners.size(), c.fewestCorners);
    EXPECT_GT(Length(path.corners), c.shortest);
    EXPECT_LT(Length(path.corners), c.longest);
    for (const NavBox& obstacle : c.obstacles) EXPECT_FALSE(CrossesFootprint(path.corners, obstacle));
    // A closed area is never crossed (its border follows the voxel grid, a cell or so either way).
    if (c.mask == kNoVip) {
        for (const glm::vec3& p : path.corners) EXPECT_FALSE(std::abs(p.x) < 0.75f && p.z < 3.75f) << p.x << ", " << p.z;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavWorldPath,
    ::testing::Values(
        PathCase{"OpenFloor", {Floor(0, 0, 8, 8)}, {}, kAllAreas, {-5, 0, 0}, {5, 0, 0}, true, {5, 0, 0}, 9.9f, 10.1f, 2},
        // Round the wall's end (5 m half length, eroded by the agent's 0.3 m).
        PathCase{"RoundAWall", {Floor(0, 0, 8, 8)}, {Block(0, 0, 0.5f, 5.0f)}, kAllAreas, {-5, 0, 0}, {5, 0, 0}, true,
                 {5, 0, 0}, 14.0f, 16.0f, 4},
        // A goal inside an obstacle: the path ends on the mesh beside it.
        PathCase{"IntoAnObstacle", {Floor(0, 0, 8, 8)}, {Block(3, 0, 1, 3)}, kAllAreas, {-5, 0, 0}, {2.0f, 0, 0}, true,
                 {1.7f, 0, 0}, 6.5f, 7.0f, 2},
        // Through the opening at the strip's far end, not across it.
        PathCase{"ThroughTheOpening", {Floor(0, 0, 8, 8), Floor(0, -2, 1, 6, "VipArea")}, {}, kNoVip, {-5, 0, 0},
                 {5, 0, 0}, true, {5, 0, 0}, 13.0f, 15.0f, 4},
        // Across a closed strip there is no way: the path stops at the near side of it.
        PathCase{"ClosedArea", {Floor(0, 0, 8, 8), Floor(0, 0, 1, 8, "VipArea")}, {}, kNoVip, {-5, 0, 0}, {5, 0, 0},
                 false, {-1, 0, 0}, 3.5f, 4.5f, 2},
        PathCase{"AreaOpenToTheMask", {Floor(0, 0, 8, 8), Floor(0, 0, 1, 8, "VipArea")}, {}, kAllAreas, {-5, 0, 0},
                 {5, 0, 0}, true, {5, 0, 0}, 9.9f, 10.1f, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavWorldPath, NoMeshNearEitherEndFindsNothing) {
    NavBuildInput input;
    input.walkable = {Floor(0, 0, 5, 5)};
    const NavWorld world(NavMesh::Bake(input));
    EXPECT_FALSE(world.FindPath({40, 0, 0}, {1, 0, 1}).found());
    EXPECT_FALSE(world.FindPath({1, 0, 1}, {500, 0, 500}).found());
}

TEST(NavWorldPath, LookingChangesNothingForTheWalkers) {
    // Two worlds walk the same agents; one is asked for paths every frame. They stay step for step.
    NavBuildInput input;
    input.walkable = {Floor(0, 0, 8, 8)};
    input.obstacles = {Block(0, 0, 0.5f, 4.0f)};
    NavWorld quiet(NavMesh::Bake(input));
    NavWorld asked(NavMesh::Bake(input));
    std::vector<NavAgentId> a, b;
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 start(-5, 0, -3.0f + 2.0f * static_cast<float>(i));
        a.push_back(quiet.AddAgent(start));
        b.push_back(asked.AddAgent(start));
        quiet.SetDestination(a.back(), -start);
        asked.SetDestination(b.back(), -start);
    }
    for (int frame = 0; frame < 300; ++frame) {
        asked.FindPath(asked.Position(b[static_cast<std::size_t>(frame) % 4]), {5, 0, 5});
        quiet.Update(kDt);
        asked.Update(kDt);
        for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(quiet.Position(a[i]), asked.Position(b[i])) << "frame " << frame;
    }
}

}  // namespace
}  // namespace bassline::nav
