/*
 * Walks agents over small baked floors at a fixed time step and checks where they go, when they
 * count as arrived or parked, and what the world reports meanwhile. A typical test bakes a
 * NavBuildInput through MakeWorld, adds agents, sets destinations, then steps with
 * WalkUntilArrived or a plain Update loop. Positions are sampled after the steps, so a brief
 * breach on the way is caught as well as a wrong end point. The avoidance tests also look into the
 * Detour crowd underneath and compare whole runs for exact equality.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include <DetourCrowd.h>

#include "engine/nav/nav_error.h"
#include "engine/nav/nav_world.h"
#include "nav_test_layouts.h"

namespace bassline::nav {
namespace {

using testing::Block;
using testing::FlatDistance;
using testing::Floor;
using testing::InsideFootprint;
using testing::kDt;

// A layout that cannot be baked throws NavError here, before there is a world to test.
NavWorld MakeWorld(NavBuildInput input, NavWorldSettings settings = {}) {
    return NavWorld(NavMesh::Bake(input), settings);
}

// Steps until the agent arrives or the time runs out; calls `frame` after every step.
template <class Frame>
bool WalkUntilArrived(NavWorld& world, NavAgentId agent, float seconds, Frame frame) {
    // The time limit counts simulated time, not wall time: 20 seconds come to about 1200 steps of
    // 1/60 s.
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
        world.Update(kDt);
        frame();
        // Arrival is checked after the step and the callback, so at least one Update runs even for
        // an agent already there, and the callback sees the final position too.
        if (world.HasArrived(agent)) return true;
    }
    return false;
}

bool WalkUntilArrived(NavWorld& world, NavAgentId agent, float seconds) {
    return WalkUntilArrived(world, agent, seconds, [] {});
}

struct ObstacleCase {
    const char* name;
    friend void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }
    NavBox obstacle;
};

class NavWorldObstacle : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(NavWorldObstacle, RoutesAroundItWithShrinkingRemainingDistance) {
    const NavBox obstacle = GetParam().obstacle;
    NavBuildInput input;
    input.walkable = {Floor(0, 0, 8, 8)};
    input.obstacles = {obstacle};
    NavWorld world = MakeWorld(input);
    const glm::vec3 start(-5, 0, 0), goal(5, 0, 0);
    const NavAgentId agent = world.AddAgent(start);
    ASSERT_TRUE(world.SetDestination(agent, goal));

    // Negative means no planned length has been read yet; the first reading replaces it and is
    // later compared with the straight line.
    float firstPlanned = -1.0f;
    // Starts huge so that the first reading cannot count as growth.
    float last = 1e9f;
    bool entered = false, grew = false;
    const bool arrived = WalkUntilArrived(world, agent, 20.0f, [&] {
        entered = entered || InsideFootprint(world.Position(agent), obstacle);
        // Frames with a path still pending are left out, so only lengths of planned paths are
        // compared. The footprint check above runs regardless.
        if (world.PathPending(agent)) return;
        const float remaining = world.RemainingDistance(agent);
        if (firstPlanned < 0.0f) firstPlanned = remaining;
        // The 2 cm of slack lets small corrections along the path pass, while a real detour or a
        // replan to a longer way still shows.
        grew = grew || remaining > last + 0.02f;
        last = remaining;
    });

    ASSERT_TRUE(arrived);
    EXPECT_FALSE(entered);
    EXPECT_FALSE(grew);
    // The way around is clearly longer than the straight line through the obstacle.
    EXPECT_GT(firstPlanned, glm::distance(start, goal) + 1.0f);
    EXPECT_LT(FlatDistance(world.Position(agent), goal), 0.1f);
    EXPECT_EQ(world.RemainingDistance(agent), 0.0f);
    // Arriving uses up the path: the agent ends parked, with zero velocity and nothing left to
    // walk, not merely close to the goal.
    EXPECT_FALSE(world.HasPath(agent));
    EXPECT_TRUE(world.IsParked(agent));
    EXPECT_EQ(world.Velocity(agent), glm::vec3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(Cases, NavWorldObstacle,
                         ::testing::Values(ObstacleCase{"Wall", Block(0, 0, 0.5f, 5.0f)},
                                           ObstacleCase{"TurnedSlab", Block(0, 0, 0.4f, 4.0f, 30.0f)},
                                           ObstacleCase{"Table", Block(0, 0, 1.5f, 1.5f, 45.0f)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every bit set except bit 1. Walkable takes index 0, so the first area a layout registers gets
// index 1 and is the one shut out.
constexpr std::uint32_t kNoVip = ~(1u << 1);

// A "VipArea" strip across the floor at |x| < 1, with an opening at its +z end when `gap`.
NavBuildInput StripLayout(bool gap) {
    NavBuildInput input;
    input.areas = {"VipArea"};
    // With the gap the strip is centred at z = -2 with half length 6, so it covers z from -8 to 4
    // and leaves 4 to 8 open. Without it the strip spans the full depth from -8 to 8.
    input.walkable = {Floor(0, 0, 8, 8), gap ? Floor(0, -2, 1, 6, "VipArea") : Floor(0, 0, 1, 8, "VipArea")};
    return input;
}

struct StripCase {
    const char* name;
    friend void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }
    bool gap;
};

class NavWorldAreaMask : public ::testing::TestWithParam<StripCase> {};

TEST_P(NavWorldAreaMask, NeverEntersAnAreaOutsideTheMask) {
    NavWorld world = MakeWorld(StripLayout(GetParam().gap));
    // kNoVip has bit 1 written into it, so the test means nothing unless the bake gave the area
    // that index.
    ASSERT_EQ(world.mesh().GetAreaFromName("VipArea"), 1);
    NavAgentParams params;
    params.areaMask = kNoVip;
    const NavAgentId agent = world.AddAgent({-5, 0, 0}, params);
    const glm::vec3 goal(5, 0, 0);
    ASSERT_TRUE(world.SetDestination(agent, goal));

    // Area borders follow the voxel grid and its simplified outline, a cell or so either way.
    bool entered = false;
    const bool arrived = WalkUntilArrived(world, agent, 25.0f, [&] {
        const glm::vec3 p = world.Position(agent);
        const float stripEnd = GetParam().gap ? 4.0f : 8.0f;
        // The tested zone is drawn in by 0.25 m on each side: with the opening, |x| below 0.75 and
        // z below 3.75.
        entered = entered || (std::abs(p.x) < 0.75f && p.z < stripEnd - 0.25f);
    });
    EXPECT_FALSE(entered);

    // Arrival is expected in both cases. With the strip closed, the agent arrives at the nearest
    // point it can reach.
    ASSERT_TRUE(arrived);
    if (GetParam().gap) {
        EXPECT_LT(FlatDistance(world.Position(agent), goal), 0.1f);
    } else {
        // The far side is unreachable: it stops at the nearest point it may stand on.
        EXPECT_NEAR(world.Position(agent).x, -1.0f, 0.3f);
        EXPECT_NEAR(world.Position(agent).z, 0.0f, 0.3f);
        // The distance is measured to that nearest point, not to the requested goal, which is
        // still some 6 m away.
        EXPECT_EQ(world.RemainingDistance(agent), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NavWorldAreaMask,
                         ::testing::Values(StripCase{"Closed", false}, StripCase{"WithOpening", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavWorldAreaMask, OpeningTheAreaLetsAWalkerGoStraightThrough) {
    // Two starting states for the same change of mask. The standing agent faces a closed strip and
    // has already arrived at its edge; the walking one is on its way towards the opening.
    for (const bool standing : {false, true}) {
        SCOPED_TRACE(standing ? "standing at the strip" : "walking round");
        NavWorld world = MakeWorld(StripLayout(/*gap=*/!standing));
        NavAgentParams params;
        params.areaMask = kNoVip;
        const NavAgentId agent = world.AddAgent({-5, 0, 0}, params);
        const glm::vec3 goal(5, 0, 0);
        ASSERT_TRUE(world.SetDestination(agent, goal));
        if (standing) {
            ASSERT_TRUE(WalkUntilArrived(world, agent, 10.0f));
        } else {
            // A third of a second, enough to set off but far too short to reach the opening.
            for (int i = 0; i < 20; ++i) world.Update(kDt);
        }

        // Adding the area's bit back gives a mask with all bits set. No new destination is set, so
        // the change of mask alone must make the agent plan again towards the goal it was first
        // given, even after it had arrived.
        world.SetAreaMask(agent, kNoVip | (1u << world.mesh().GetAreaFromName("VipArea")));
        float widest = 0.0f;
        ASSERT_TRUE(WalkUntilArrived(world, agent, 10.0f,
                                     [&] { widest = std::max(widest, std::abs(world.Position(agent).z)); }));
        EXPECT_LT(FlatDistance(world.Position(agent), goal), 0.1f);
        // Going round by the opening would take it to z of about 4, so staying within 1.5 shows
        // that it crossed the strip.
        EXPECT_LT(widest, 1.5f);
    }
}

struct OffMeshCase {
    const char* name;
    friend void PrintTo(const OffMeshCase& c, std::ostream* os) { *os << c.name; }
    glm::vec3 target;
    // Where the destination should end up after being moved onto the mesh; only x and z are
    // compared, within the tolerance.
    glm::vec3 expected;
    float tolerance;
};

class NavWorldOffMesh : public ::testing::TestWithParam<OffMeshCase> {};

TEST_P(NavWorldOffMesh, DestinationGoesToTheNearestReachablePoint) {
    NavBuildInput input;
    input.walkable = {Floor(0, 0, 5, 5)};
    input.obstacles = {Block(2, -2, 1, 1)};
    NavWorld world = MakeWorld(input);
    const NavAgentId agent = world.AddAgent({-3, 0, 3});
    ASSERT_TRUE(world.SetDestination(agent, GetParam().target));
    // Destination returns the adjusted point rather than the requested one, and the walk below is
    // measured against it.
    EXPECT_LT(FlatDistance(world.Destination(agent), GetParam().expected), GetParam().tolerance);

    ASSERT_TRUE(WalkUntilArrived(world, agent, 20.0f));
    EXPECT_LT(FlatDistance(world.Position(agent), world.Destination(agent)), 0.1f);
    EXPECT_NEAR(world.Position(agent).y, 0.0f, 0.15f);
}

// For the obstacle case, the block covers z from -3 to -1. The target at -2.8 is closest to the
// face at -3, and the 0.3 m erosion puts the nearest mesh at -3.3.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavWorldOffMesh,
    ::testing::Values(
        // The floor edge is eroded by the agent radius (0.3).
        OffMeshCase{"BeyondTheEdge", {30, 0, 0}, {4.7f, 0, 0}, 0.25f},
        OffMeshCase{"HighAbove", {-1, 6, 1}, {-1, 0, 1}, 0.05f},
        OffMeshCase{"BelowTheFloor", {-1, -3, -1}, {-1, 0, -1}, 0.05f},
        OffMeshCase{"InsideAnObstacle", {2, 0.5f, -2.8f}, {2, 0, -3.3f}, 0.25f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavWorld, FailsCleanlyWhenNothingIsNear) {
    NavBuildInput input;
    input.walkable = {Floor(0, 0, 5, 5)};
    // Room for two agents: the one below and the one added after the refused attempt. The third
    // must then be turned away.
    NavWorld world = MakeWorld(input, NavWorldSettings{.maxAgents = 2});
    const NavAgentId agent = world.AddAgent({0, 0, 0});
    world.SetDestination(agent, {3, 0, 3});
    // A refused destination returns false and leaves the earlier one in force, as the next check
    // shows.
    EXPECT_FALSE(world.SetDestination(agent, {500, 0, 500}));
    EXPECT_LT(FlatDistance(world.Destination(agent), {3, 0, 3}), 0.05f);  // unchanged
    EXPECT_FALSE(world.NearestPoint({500, 0, 500}).has_value());

    try {
        world.AddAgent({40, 0, 0});
        FAIL() << "an agent far off the mesh must be refused";
    } catch (const NavError& e) {
        EXPECT_NE(std::string(e.what()).find("no walkable mesh near (40.00, 0.00, 0.00)"), std::string::npos);
    }
    // This succeeds only if the refused agent above took up no slot.
    world.AddAgent({1, 0, 1});
    try {
        world.AddAgent({2, 0, 2});
        FAIL() << "a full world must refuse agents";
    } catch (const NavError& e) {
        EXPECT_NE(std::string(e.what()).find("the world is full (2 agents)"), std::string::npos);
    }
}

TEST(NavWorldParking, StoppedAgentStaysPutAndWalkersGetPast) {
    NavBuildInput input;
    input.walkable = {Floor(0, 0, 6, 1.5f)};  // a corridor 3 m wide
    NavWorld world = MakeWorld(input);
    const NavAgentId stander = world.AddAgent({0, 0, 0});
    // Stopped before it has a destination, so the order also shows that setting one later does not
    // start it moving.
    world.SetStopped(stander, true);
    world.SetDestination(stander, {4, 0, 0});  // kept for later; a stopped agent does not set off
    const glm::vec3 parkedAt = world.Position(stander);
    EXPECT_TRUE(world.IsParked(stander));
    EXPECT_TRUE(world.HasPath(stander));

    const NavAgentId walker = world.AddAgent({-5, 0, 0});
    const glm::vec3 goal(5, 0, 0);
    world.SetDestination(walker, goal);
    float closest = 1e9f;
    bool moved = false;
    ASSERT_TRUE(WalkUntilArrived(world, walker, 20.0f, [&] {
        // Compared exactly: a parked agent may not be nudged at all while the walker squeezes by,
        // not even by a rounding step.
        moved = moved || world.Position(stander) != parkedAt || world.Velocity(stander) != glm::vec3(0.0f);
        closest = std::min(closest, FlatDistance(world.Position(walker), world.Position(stander)));
    }));
    EXPECT_FALSE(moved);
    EXPECT_LT(FlatDistance(world.Position(walker), goal), 0.1f);
    EXPECT_GT(closest, 0.45f);  // the radii add up to 0.6; the walker kept out of the way
    // The stander still has a path but does not count as walking, and the walker has arrived.
    EXPECT_EQ(world.walkingCount(), 0u);

    // Releasing it is enough to set it off; the destination given while it was stopped is still
    // there.
    world.SetStopped(stander, false);
    EXPECT_FALSE(world.IsParked(stander));
    ASSERT_TRUE(WalkUntilArrived(world, stander, 10.0f));
    EXPECT_LT(FlatDistance(world.Position(stander), {4, 0, 0}), 0.1f);
}

TEST(NavWorldParking, AWalkerSentOntoAParkedAgentArrivesAgainstIt) {
    NavBuildInput input;
    input.walkable = {Floor(0, 0, 6, 6)};
    NavWorld world = MakeWorld(input);
    const NavAgentId sitter = world.AddAgent({2, 0, 0});
    // Read back from the world, so the walker is sent to the very point the sitter occupies.
    const glm::vec3 seat = world.Position(sitter);
    const NavAgentId walker = world.AddAgent({-3, 0, 0});
    world.SetDestination(walker, seat);
    ASSERT_TRUE(WalkUntilArrived(world, walker, 10.0f));
    // Two radii of 0.3 m keep the centres about 0.6 m apart, so the walker can never stand on the
    // seat itself. It must count as arrived when it comes up against the sitter, or it would push
    // on until the time ran out.
    EXPECT_LT(FlatDistance(world.Position(walker), seat), 0.75f);
    EXPECT_EQ(world.Position(sitter), seat);
    EXPECT_EQ(world.walkingCount(), 0u);
}

TEST(NavWorldParking, StoppingMidWayKeepsThePathAndItsLength) {
    NavBuildInput input;
    input.walkable = {Floor(0, 0, 8, 8)};
    NavWorld world = MakeWorld(input);
    const NavAgentId agent = world.AddAgent({-5, 0, 0});
    world.SetDestination(agent, {5, 0, 0});
    // One second of walking, well short of the 10 m to the goal.
    for (int i = 0; i < 60; ++i) world.Update(kDt);
    world.SetStopped(agent, true);
    const glm::vec3 stoppedAt = world.Position(agent);
    for (int i = 0; i < 30; ++i) world.Update(kDt);
    EXPECT_EQ(world.Position(agent), stoppedAt);
    // The way is a straight line along x to 5, so what remains is 5 minus the current x: stopped
    // at x = -2, it would be 7.
    EXPECT_NEAR(world.RemainingDistance(agent), 5.0f - stoppedAt.x, 0.05f);
    EXPECT_TRUE(world.HasPath(agent));
    EXPECT_FALSE(world.HasArrived(agent));
}

TEST(NavWorldParking, HoldingStillOnTheSpotCostsNoWalk) {
    NavBuildInput input;
    input.walkable = {Floor(0, 0, 5, 5)};
    NavWorld world = MakeWorld(input);
    const NavAgentId agent = world.AddAgent({1, 0, 1});
    for (int i = 0; i < 10; ++i) {
        // The destination is renewed every frame, as a caller holding an agent in place might do.
        // It must neither wake the agent nor clear its arrived state.
        world.SetDestination(agent, world.Position(agent));
        world.Update(kDt);
        EXPECT_TRUE(world.IsParked(agent));
        EXPECT_TRUE(world.HasArrived(agent));
    }
}

TEST(NavWorld, WarpMovesAtOnceAndDropsThePath) {
    NavBuildInput input;
    input.walkable = {Floor(0, 0, 5, 5)};
    NavWorld world = MakeWorld(input);
    const NavAgentId agent = world.AddAgent({-3, 0, -3});
    world.SetDestination(agent, {3, 0, -3});
    for (int i = 0; i < 30; ++i) world.Update(kDt);

    // The target hangs 0.4 m above the floor. The check below measures in all three axes, so it
    // also shows that the agent was set down on the mesh.
    ASSERT_TRUE(world.Warp(agent, {2, 0.4f, 2}));
    EXPECT_LT(glm::distance(world.Position(agent), glm::vec3(2, 0, 2)), 0.05f);
    EXPECT_FALSE(world.HasPath(agent));
    EXPECT_TRUE(world.IsParked(agent));
    EXPECT_EQ(world.Velocity(agent), glm::vec3(0.0f));

    // A warp with no mesh near is refused and leaves the agent where it was.
    EXPECT_FALSE(world.Warp(agent, {30, 0, 30}));
    EXPECT_LT(glm::distance(world.Position(agent), glm::vec3(2, 0, 2)), 0.05f);

    // A warped agent must still take a new destination and walk to it.
    world.SetDestination(agent, {-2, 0, 2});
    ASSERT_TRUE(WalkUntilArrived(world, agent, 10.0f));
    EXPECT_LT(FlatDistance(world.Position(agent), {-2, 0, 2}), 0.1f);
}

TEST(NavWorld, ParametersReachTheCrowd) {
    NavBuildInput input;
    input.walkable = {Floor(0, 0, 10, 2)};
    NavWorld world = MakeWorld(input);
    NavAgentParams slow;
    slow.speed = 1.0f;
    const NavAgentId a = world.AddAgent({-8, 0, -1}, slow);
    const NavAgentId b = world.AddAgent({-8, 0, 1}, slow);
    // Both agents start with the same slow parameters; the setters change b alone, so a shows that
    // the values given to AddAgent work and b that later changes do.
    world.SetSpeed(b, 3.0f);
    world.SetAcceleration(b, 20.0f);
    world.SetAngularSpeed(b, 240.0f);
    world.SetDestination(a, {8, 0, -1});
    world.SetDestination(b, {8, 0, 1});
    // Two seconds: long enough to reach full speed, while b at 3 m/s has covered at most 6 of its
    // 16 m and is not yet braking.
    for (int i = 0; i < 120; ++i) world.Update(kDt);
    EXPECT_NEAR(glm::length(world.Velocity(a)), 1.0f, 0.05f);
    EXPECT_NEAR(glm::length(world.Velocity(b)), 3.0f, 0.1f);
    EXPECT_EQ(world.Speed(b), 3.0f);
    EXPECT_EQ(world.Acceleration(b), 20.0f);
    EXPECT_EQ(world.AngularSpeed(b), 240.0f);

    // Set in mid-walk. The goal lies at x = 8, so stopping 2 m short puts the agent at about x =
    // 6.
    world.SetStoppingDistance(b, 2.0f);
    ASSERT_TRUE(WalkUntilArrived(world, b, 10.0f));
    EXPECT_NEAR(world.Position(b).x, 6.0f, 0.2f);
}

// Two files of walkers meet head on across an open floor, all with the medium or all with the
// low avoidance quality: they step round each other and all arrive. (Without avoidance the
// pairs push against each other on the line between them and none gets through.)
class NavWorldAvoidance : public ::testing::TestWithParam<bool> {};

TEST_P(NavWorldAvoidance, FilesMeetingHeadOnStepRoundEachOtherAndArrive) {
    const bool low = GetParam();
    NavBuildInput input;
    input.walkable = {Floor(0, 0, 8, 4)};
    NavWorld world = MakeWorld(input);
    NavAgentParams params;
    params.lowQualityAvoidance = low;
    std::vector<NavAgentId> agents;
    std::vector<glm::vec3> goals;
    for (int i = 0; i < 5; ++i) {
        // Five lanes at z from -2 to 2, one metre apart. The two agents of a lane swap ends, so
        // each pair would collide in the middle without stepping aside.
        const float z = -2.0f + static_cast<float>(i);
        agents.push_back(world.AddAgent({-6, 0, z}, params));
        goals.push_back({6, 0, z});
        agents.push_back(world.AddAgent({6, 0, z}, params));
        goals.push_back({-6, 0, z});
    }
    for (std::size_t i = 0; i < agents.size(); ++i) ASSERT_TRUE(world.SetDestination(agents[i], goals[i]));

    // The setting reaches the crowd, and switching it on the mesh reaches it too.
    auto crowdAgent = [&](NavAgentId id) -> const dtCrowdAgent& {
        const dtCrowd& crowd = world.crowd();
        for (int i = 0; i < crowd.getAgentCount(); ++i) {
            // The cast is needed because dtCrowd::getAgent is not a const method; nothing is
            // changed through it.
            const dtCrowdAgent* ag = const_cast<dtCrowd&>(crowd).getAgent(i);
            // The agent is found by its exact position, which works because no two start on the
            // same spot. The count covers unused slots as well, hence the check for active.
            if (ag->active && glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]) == world.Position(id)) return *ag;
        }
        ADD_FAILURE() << "no crowd agent at the agent's position";
        // ADD_FAILURE does not leave the lambda, which has to return a reference, so slot 0 stands
        // in after the failure is recorded.
        return *const_cast<dtCrowd&>(crowd).getAgent(0);
    };
    // Range and type are copied out, since the reference leads to the crowd's live data, which the
    // switch below changes.
    const float range = crowdAgent(agents[0]).params.collisionQueryRange;
    const unsigned char type = crowdAgent(agents[0]).params.obstacleAvoidanceType;
    world.SetLowQualityAvoidance(agents[0], !low);
    EXPECT_NE(crowdAgent(agents[0]).params.obstacleAvoidanceType, type);
    const float switched = crowdAgent(agents[0]).params.collisionQueryRange;
    if (low)
        EXPECT_GT(switched, range);
    else
        EXPECT_LT(switched, range);
    // Switched back before the walk, so that all ten agents run with the quality under test.
    world.SetLowQualityAvoidance(agents[0], low);
    EXPECT_EQ(world.LowQualityAvoidance(agents[0]), low);

    float closest = 1e9f;
    // Ends as soon as nobody is walking, or after 1200 frames. The loop may run out of time, so
    // arrival is checked for each agent afterwards.
    for (int frame = 0; frame < 20 * 60 && world.walkingCount() > 0; ++frame) {
        world.Update(kDt);
        for (std::size_t i = 0; i < agents.size(); ++i)
            for (std::size_t j = i + 1; j < agents.size(); ++j)
                closest = std::min(closest, FlatDistance(world.Position(agents[i]), world.Position(agents[j])));
    }
    for (std::size_t i = 0; i < agents.size(); ++i) {
        EXPECT_TRUE(world.HasArrived(agents[i])) << "agent " << i;
        EXPECT_LT(FlatDistance(world.Position(agents[i]), goals[i]), 0.1f) << "agent " << i;
    }
    EXPECT_GT(closest, 0.45f) << "the radii add up to 0.6";
}

// Leaves `value` in the stack memory that the next call's locals will take.
[[gnu::noinline]] void FillStack(float value) {
    // 32 KiB of floats. Volatile keeps the compiler from dropping writes that nothing reads, and
    // noinline gives the array a frame of its own that is free again on return.
    volatile float junk[8192];
    for (int i = 0; i < 8192; ++i) junk[i] = (i % 2 ? -value : value);
    static_cast<void>(junk[0]);
}

// The crowd's steering reads only what it set: the same walk over a stack left full of other
// values moves every agent the same, frame for frame. (A sampling pattern the crowd leaves in
// part unset would make runs differ with whatever an earlier call left there.)
TEST_P(NavWorldAvoidance, StepsDependOnNothingLeftOnTheStack) {
    NavAgentParams params;
    params.lowQualityAvoidance = GetParam();
    // Each call builds a fresh world with the same agents in the same order, so the stack filling
    // is the only thing that varies between runs.
    auto walk = [&](float leftOver) {
        NavBuildInput input;
        input.walkable = {Floor(0, 0, 8, 4)};
        NavWorld world = MakeWorld(input);
        std::vector<NavAgentId> agents;
        for (int i = 0; i < 5; ++i) {
            const float z = -2.0f + static_cast<float>(i);
            agents.push_back(world.AddAgent({-6, 0, z}, params));
            // Goals lie at mirrored z, so the routes cross in the middle and avoidance has plenty
            // to do: the first agent goes from z = -2 to z = 2.
            EXPECT_TRUE(world.SetDestination(agents.back(), {6, 0, -z}));
            agents.push_back(world.AddAgent({6, 0, z + 0.3f}, params));
            EXPECT_TRUE(world.SetDestination(agents.back(), {-6, 0, -z}));
        }
        std::vector<glm::vec3> track;
        for (int frame = 0; frame < 8 * 60; ++frame) {
            // Repeated before every step, because Update overwrites that memory with its own
            // locals.
            FillStack(leftOver);
            world.Update(kDt);
            for (NavAgentId agent : agents) track.push_back(world.Position(agent));
        }
        return track;
    };
    const std::vector<glm::vec3> zeros = walk(0.0f);
    for (float leftOver : {0.3f, 0.7f, -0.5f}) {
        const std::vector<glm::vec3> other = walk(leftOver);
        // std::mismatch is given no end for the second track, so equal lengths have to be certain
        // first.
        ASSERT_EQ(other.size(), zeros.size());
        // Each frame adds ten positions to the track, so dividing the index by 10 gives the frame:
        // entry 237 belongs to frame 23.
        const auto differs = std::mismatch(zeros.begin(), zeros.end(), other.begin());
        EXPECT_EQ(differs.first, zeros.end()) << "over " << leftOver << " the walks part at frame "
                                              << (differs.first - zeros.begin()) / 10;
    }
}

INSTANTIATE_TEST_SUITE_P(Qualities, NavWorldAvoidance, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Low" : "Medium"; });

TEST(NavWorld, RemovedAgentsAreForgottenAndSlotsReused) {
    NavBuildInput input;
    input.walkable = {Floor(0, 0, 5, 5)};
    NavWorld world = MakeWorld(input);
    const NavAgentId first = world.AddAgent({0, 0, 0});
    world.SetDestination(first, {3, 0, 3});
    world.Update(kDt);
    world.RemoveAgent(first);
    // Removing an agent twice must do nothing the second time.
    world.RemoveAgent(first);
    EXPECT_FALSE(world.Contains(first));
    EXPECT_EQ(world.agentCount(), 0u);
    EXPECT_EQ(world.walkingCount(), 0u);
    // A stale id is answered with false or a zero position rather than an error.
    EXPECT_FALSE(world.SetDestination(first, {1, 0, 1}));
    EXPECT_EQ(world.Position(first), glm::vec3(0.0f));
    EXPECT_FALSE(world.Contains(NavAgentId{}));

    const NavAgentId second = world.AddAgent({-2, 0, -2});
    // The new agent gets the old slot, yet the two ids differ, so a holder of the old id cannot
    // reach the newcomer by mistake.
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second, first);
    EXPECT_TRUE(world.Contains(second));
    EXPECT_FALSE(world.Contains(first));
    world.Update(kDt);
}

TEST(NavWorld, AThousandAgentsWalkAndStayOnTheFloor) {
    NavBuildInput input;
    input.walkable = {Floor(0, 0, 15, 15)};
    // Four blocks in a row along x, centred at -6, -2, 2 and 6.
    for (int i = 0; i < 4; ++i) input.obstacles.push_back(Block(-6.0f + 4.0f * i, 0, 0.8f, 0.8f));
    // Relies on the default settings leaving room for a thousand agents.
    NavWorld world = MakeWorld(input);
    // The fixed seed makes the generator give the same sequence on every run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-14.0f, 14.0f);
    std::vector<NavAgentId> agents;
    for (int i = 0; i < 1000; ++i) {
        // Coordinates stay a metre inside the floor's edge but may fall within a block or on
        // another agent; AddAgent has to cope with both without throwing.
        agents.push_back(world.AddAgent({coord(rng), 0, coord(rng)}));
        world.SetDestination(agents.back(), {coord(rng), 0, coord(rng)});
    }
    // Half a second under full load. Arrival is not asked for, only that nobody is lost or leaves
    // the floor.
    for (int i = 0; i < 30; ++i) world.Update(kDt);
    EXPECT_EQ(world.agentCount(), 1000u);
    for (NavAgentId a : agents) {
        const glm::vec3 p = world.Position(a);
        ASSERT_LE(std::max(std::abs(p.x), std::abs(p.z)), 15.0f);
        ASSERT_NEAR(p.y, 0.0f, 0.15f);
    }
}

}  // namespace
}  // namespace bassline::nav
