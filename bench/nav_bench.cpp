// Navigation costs on a club-sized floor: the bake, and one frame of agent movement with
// everybody walking, with three quarters standing (parked), and for comparison a plain Detour
// crowd holding the same agents. Walkers get a new random destination whenever they arrive.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"

namespace {

using bassline::nav::NavAgentId;
using bassline::nav::NavBox;
using bassline::nav::NavBuildInput;
using bassline::nav::NavMesh;
using bassline::nav::NavWorld;
using bassline::nav::NavWorldSettings;

constexpr float kDt = 1.0f / 60.0f;
constexpr unsigned kSeed = 20240601u;
constexpr int kWarmUpFrames = 120;

NavBox Block(float x, float z, float hx, float hz, float degrees = 0.0f) {
    return NavBox{{x, 0.6f, z}, {hx, 0.6f, hz}, degrees, {}};
}

// A 30 m x 30 m club: bar counters, DJ booth, ticket booth, tables, pillars, a VIP floor.
NavBuildInput Club() {
    NavBuildInput input;
    input.areas = {"VipArea"};
    input.walkable = {NavBox{{0, -0.05f, 0}, {15, 0.05f, 15}, 0, "Walkable"},
                      NavBox{{9, -0.05f, 9}, {5, 0.05f, 5}, 0, "VipArea"}};
    input.obstacles = {
        Block(-8, 13, 3, 0.6f),      Block(0, 13, 3, 0.6f),       Block(8, 13, 3, 0.6f),   // bar counters
        Block(0, -2, 2, 1.2f),                                                               // DJ booth
        Block(-12, -12, 1.5f, 1.0f, 20.0f),                                                  // ticket booth
        Block(-9, 2, 0.8f, 0.8f),     Block(-9, -6, 0.8f, 0.8f, 45.0f), Block(-4, 7, 0.8f, 0.8f),
        Block(6, 3, 0.8f, 0.8f, 30.0f), Block(9, -5, 0.8f, 0.8f),                           // tables
        Block(-4, -9, 0.3f, 0.3f),    Block(4, -9, 0.3f, 0.3f),                               // pillars
    };
    return input;
}

struct RandomPoints {
    std::mt19937 rng{kSeed};
    std::uniform_real_distribution<float> coord{-14.5f, 14.5f};
    glm::vec3 Next() { return {coord(rng), 0.0f, coord(rng)}; }
};

void BM_NavBake(benchmark::State& state) {
    const NavBuildInput input = Club();
    int polygons = 0;
    for (auto _ : state) {
        NavMesh mesh = NavMesh::Bake(input);
        polygons = mesh.polygonCount();
        benchmark::DoNotOptimize(mesh.detour());
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavBake)->Unit(benchmark::kMillisecond);

// `standingEvery` = 4 leaves one agent in four walking; 1 keeps everybody walking.
void RunNavWorld(benchmark::State& state, int standingEvery) {
    const int count = static_cast<int>(state.range(0));
    NavWorld world(NavMesh::Bake(Club()), NavWorldSettings{.maxAgents = count});
    RandomPoints points;
    std::vector<NavAgentId> walkers;
    for (int i = 0; i < count; ++i) {
        const NavAgentId id = world.AddAgent(points.Next());
        world.SetDestination(id, points.Next());
        if (standingEvery > 1 && i % standingEvery != 0)
            world.SetStopped(id, true);
        else
            walkers.push_back(id);
    }
    auto frame = [&] {
        world.Update(kDt);
        for (NavAgentId id : walkers)
            if (world.HasArrived(id)) world.SetDestination(id, points.Next());
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    double walking = 0.0;
    for (auto _ : state) {
        frame();
        walking += static_cast<double>(world.walkingCount());
    }
    state.counters["walking"] = walking / static_cast<double>(state.iterations());
}

void BM_NavUpdateWalking(benchmark::State& state) { RunNavWorld(state, 1); }
void BM_NavUpdateParked(benchmark::State& state) { RunNavWorld(state, 4); }
BENCHMARK(BM_NavUpdateWalking)->Arg(50)->Arg(200)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NavUpdateParked)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same agents in a dtCrowd used directly: same mesh, agent settings and avoidance quality;
// standing agents simply have no move target, as a crowd keeps them on its own.
void RunPlainCrowd(benchmark::State& state, int standingEvery) {
    const int count = static_cast<int>(state.range(0));
    // Borrow the world's tuned crowd settings so both sides steer alike.
    NavWorld reference(NavMesh::Bake(Club()), NavWorldSettings{.maxAgents = 1});
    const NavAgentId probe = reference.AddAgent({0, 0, 5});
    const dtCrowdAgentParams agentParams = const_cast<dtCrowd&>(reference.crowd()).getAgent(0)->params;
    const dtObstacleAvoidanceParams avoidance = *reference.crowd().getObstacleAvoidanceParams(0);
    reference.RemoveAgent(probe);

    NavMesh mesh = NavMesh::Bake(Club());
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), dtFreeCrowd);
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery);
    crowd->init(count, 1.0f, mesh.detour());
    query->init(mesh.detour(), 2048);
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    crowd->getEditableFilter(0)->setIncludeFlags(0xFFFF);
    dtCrowdAgentParams params = agentParams;
    params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    params.queryFilterType = 0;

    const float extents[3] = {4.0f, 4.0f, 4.0f};
    RandomPoints points;
    auto retarget = [&](int idx) {
        const glm::vec3 p = points.Next();
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(&p.x, extents, crowd->getFilter(0), &ref, nearest);
        if (ref) crowd->requestMoveTarget(idx, ref, nearest);
    };
    std::vector<int> walkers;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 p = points.Next();
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(&p.x, extents, crowd->getFilter(0), &ref, nearest);
        const int idx = crowd->addAgent(nearest, &params);
        if (standingEvery > 1 && i % standingEvery != 0) {
            points.Next();  // keep the random sequence in step with the NavWorld run
            continue;
        }
        retarget(idx);
        walkers.push_back(idx);
    }
    // Arrival: within half a metre of the end of a complete path (steering alone stalls a little
    // short of targets by walls, so the plain crowd gets a looser test).
    auto frame = [&] {
        crowd->update(kDt, nullptr);
        for (int idx : walkers) {
            const dtCrowdAgent* ag = crowd->getAgent(idx);
            if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
            const float* t = ag->corridor.getTarget();
            const float dx = t[0] - ag->npos[0], dz = t[2] - ag->npos[2];
            if (dx * dx + dz * dz < 0.25f) retarget(idx);
        }
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    for (auto _ : state) frame();
    state.counters["walking"] = static_cast<double>(walkers.size());
}

void BM_DetourCrowdPlain(benchmark::State& state) { RunPlainCrowd(state, 1); }
void BM_DetourCrowdPlainStanding(benchmark::State& state) { RunPlainCrowd(state, 4); }
BENCHMARK(BM_DetourCrowdPlain)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourCrowdPlainStanding)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
