// The whole game step of a stress club full of customers in their cycle (queueing, walking in,
// sitting and ordering, dancing, giving up and walking out, back to the pool and queueing
// again), beside a plain Detour crowd update of the same agents on the same mesh, with those
// that sit or queue in the game standing still in it and the walkers walking. The plain crowd
// is Detour as a game would first use it: dtCrowd's default avoidance quality and the agent
// settings of Detour's own samples, nothing of the game's tuning.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system.h"
#include "engine/nav/nav_world.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_modules.h"
#include "engine/scene/scene_manager.h"
#include "game/customers/customer_state_manager.h"
#include "game/customers/spot_manager.h"
#include "game/register_game.h"

namespace bassline {
namespace {

using nlohmann::json;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kWarmUpSeconds = 45.0f;  // long enough for the flow to settle into its cycle

json Point(const std::string& name, float x, float z) { return {{"name", name}, {"transform", {{"position", {x, 0, z}}}}}; }

// A club sized for `customers`, laid out as a busy club is: the tables packed close to the
// door, the dance floor beside it, a long queue outside, and the way out right by the door, so
// that most customers sit, dance or queue and the rest walk in or out.
json StressClub(int customers) {
    // About half the customers hold a spot; the others queue or are on their way out.
    const int spotCount = std::max(8, customers / 2);
    const int dancePlaces = spotCount / 10;
    const int tables = (spotCount - dancePlaces + 1) / 2;
    const int columns = std::max(2, static_cast<int>(std::ceil(std::sqrt(tables * 0.8))));
    const int rows = (tables + columns - 1) / columns;
    const float width = std::max(24.0f, columns * 3.4f + 16.0f);
    const float depth = rows * 2.8f + 14.0f;
    json objects = json::array();
    objects.push_back({{"name", "Managers"},
                       {"components",
                        {{{"type", "SceneSystem"}, {"sceneType", "Game"}},
                         {{"type", "GameManager"}},
                         {{"type", "MoneyManager"}, {"moneyAmount", 0}}}}});
    objects.push_back({{"name", "Pools"},
                       {"components",
                        {{{"type", "PoolManager"},
                          {"customerTemplate", "template:Customer"},
                          {"customerPoolSize", customers},
                          {"moneyTemplate", "template:MoneyStack"},
                          {"moneyPoolSize", 40}}}}});
    json club = {{"name", "Club"}, {"children", json::array()}};
    club["children"].push_back({{"name", "Floor"},
                                {"transform", {{"position", {0, -0.05f, 0}}}},
                                {"components", {{{"type", "NavSurface"}, {"size", {width, 0.1f, depth}}}}}});
    const float front = -depth / 2;
    // Tables in rows from just inside the door; each seat faces its table.
    json tableGroup = {{"name", "Tables"}, {"children", json::array()}};
    for (int t = 0; t < tables; ++t) {
        const float x = (static_cast<float>(t % columns) - static_cast<float>(columns - 1) / 2) * 3.4f - 3.0f;
        const float z = front + 6.0f + static_cast<float>(t / columns) * 2.8f;
        const std::string name = "Table" + std::to_string(t);
        json seats = json::array();
        json children = {{{"name", "Top"},
                          {"transform", {{"position", {0, 0.75f, 0}}}},
                          {"components", {{{"type", "NavObstacle"}, {"size", {1.2f, 0.08f, 1.0f}}}}}}};
        for (const auto& [side, dx, yaw] : {std::tuple{"L", -1.05f, 90.0f}, std::tuple{"R", 1.05f, -90.0f}}) {
            children.push_back({{"name", std::string("Seat") + side},
                                {"transform", {{"position", {dx, 0, 0}}, {"rotation", {0, yaw, 0}}}},
                                {"components", {{{"type", "ActionSpot"}, {"eActionType", "table"}}}},
                                {"children", {{{"name", "DrinkPoint"}, {"transform", {{"position", {0, 0.83f, 0.7f}}}}}}}});
            seats.push_back("@Club/Tables/" + name + "/Seat" + side);
        }
        tableGroup["children"].push_back({{"name", name},
                                          {"transform", {{"position", {x, 0, z}}}},
                                          {"components", {{{"type", "ChairPositionSetter"}, {"spotsTransforms", seats}}}},
                                          {"children", children}});
    }
    club["children"].push_back(tableGroup);
    json dance = {{"name", "Dance"}, {"children", json::array()}};
    json places = json::array();
    const float danceX = static_cast<float>(columns) * 1.7f;
    for (int d = 0; d < dancePlaces; ++d) {
        const std::string name = "Place" + std::to_string(d);
        json place = Point(name, danceX + static_cast<float>(d % 4) * 1.6f, front + 6.0f + static_cast<float>(d / 4) * 1.6f);
        place["components"] = {{{"type", "ActionSpot"}, {"eActionType", "danceArea"}}};
        place["children"] = {{{"name", "DrinkPoint"}}};
        dance["children"].push_back(place);
        places.push_back("@Club/Dance/" + name);
    }
    dance["components"] = {{{"type", "ChairPositionSetter"}, {"spotsTransforms", places}}};
    club["children"].push_back(dance);
    json bar = {{"name", "Bar"},
                {"transform", {{"position", {0, 0, -front - 3.0f}}}},
                {"components",
                 {{{"type", "Bartender"},
                   {"beverageTemplate", "template:BeverageItem"},
                   {"produceType", "red"},
                   {"beverageSpawnTransform", "@Club/Bar"},
                   {"takeTransform", "@Club/Bar"}}}}};
    club["children"].push_back(bar);
    club["children"].push_back({{"name", "Booth"},
                                {"transform", {{"position", {0, 0, front + 3.0f}}}},
                                {"components",
                                 {{{"type", "TicketMaster"},
                                   {"welcomeInterval", std::max(kDt, 30.0f / static_cast<float>(customers))},
                                   {"gridSize", {{"x", 10}, {"y", 10}, {"z", 10}}},
                                   {"gridGap", 4},
                                   {"moneyPerStack", 1}}}}});
    // A long queue along the front, packed close: moving up a place is a step, not a walk.
    json queue = {{"name", "Queue"}, {"children", json::array()}};
    json slots = json::array();
    const int queueSlots = std::clamp(customers / 10, 6, 40);
    for (int i = 0; i < queueSlots; ++i) {
        queue["children"].push_back(Point("Slot" + std::to_string(i), 1.0f + static_cast<float>(i) * 0.9f, front + 1.5f));
        slots.push_back("@Club/Queue/Slot" + std::to_string(i));
    }
    queue["children"].push_back(Point("Spawn", std::min(width / 2 - 1.0f, 2.0f + static_cast<float>(queueSlots) * 0.9f), front + 0.8f));
    queue["children"].push_back(Point("Leave", -width / 2 + 1.0f, 0.0f));  // out by the side, away from the door
    club["children"].push_back(queue);
    objects.push_back(club);
    objects.push_back({{"name", "CustomerFlow"},
                       {"components",
                        {{{"type", "SpotManager"},
                          {"SpawnTransform", "@Club/Queue/Spawn"},
                          {"leavePos", "@Club/Queue/Leave"},
                          {"bartenders", {"@Club/Bar"}},
                          {"queuePositions", slots}},
                         {{"type", "CustomerManager"},
                          {"ticketMaster", "@Club/Booth"},
                          {"_playerWorkerStateManager", "@Player"},
                          {"customerSpawnInterval", 0.0f}}}}});
    objects.push_back({{"name", "Player"},
                       {"transform", {{"position", {-width / 2 + 1.5f, 0, -front - 1.5f}}}},
                       {"components",
                        {{{"type", "NavMeshAgent"}, {"speed", 5}, {"areaMask", 1}},
                         {{"type", "WorkerStateManager"}, {"workerType", "PLAYER"}}}}});
    return {{"objects", objects}};
}

// A content folder holding the game's templates and assets and the stress club.
class StressContent {
public:
    explicit StressContent(int customers) {
        root_ = std::filesystem::temp_directory_path() / ("bassline-customers-bench-" + std::to_string(customers));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        const std::filesystem::path game = std::filesystem::path(BASSLINE_SOURCE_DIR) / "content";
        for (const char* folder : {"templates", "assets"})
            std::filesystem::copy(game / folder, root_ / folder, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(root_ / "scenes");
        std::ifstream settingsIn(game / "settings.json");
        json settings = json::parse(settingsIn);
        settings["scenes"] = {"stress"};
        std::ofstream(root_ / "settings.json") << settings.dump(1);
        std::ofstream(root_ / "scenes" / "stress.json") << StressClub(customers).dump(1);
        std::filesystem::create_directories(root_ / "data");
    }
    ~StressContent() { std::filesystem::remove_all(root_); }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// The running stress club and what a plain crowd needs to mirror it.
struct StressRun {
    explicit StressRun(int customers) : content(customers) {
        EngineConfig config;
        config.contentDir = content.root();
        config.dataDir = content.root() / "data";
        config.seed = 11;
        engine = std::make_unique<Engine>(config);
        AddEngineModules(*engine);
        RegisterGame(*engine);
        engine->scenes().LoadFileNow("scenes/stress.json");
        engine->StepSeconds(kWarmUpSeconds);
    }
    ~StressRun() { engine->Quit(); }

    nav::NavWorld& world() const { return *engine->GetSystem<NavSystem>()->world(); }
    std::vector<CustomerStateManager*> Customers() const {
        std::vector<CustomerStateManager*> active;
        for (CustomerStateManager* c : Scene::FindObjectsOfType<CustomerStateManager>())
            if (c->gameObject()->activeInHierarchy()) active.push_back(c);
        return active;
    }

    Debug::Capture quiet;  // the flow's story of a thousand customers stays out of the report
    StressContent content;
    std::unique_ptr<Engine> engine;
};

int CustomerTarget(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_CustomerClubStep(benchmark::State& state) {
    StressRun run(CustomerTarget(state));
    double customers = 0, walking = 0;
    for (auto _ : state) {
        run.engine->Step();
        walking += static_cast<double>(run.world().walkingCount());
    }
    customers = static_cast<double>(run.Customers().size());
    // Where the customers are in their cycle at the end: at a spot, in the queue, on the way out.
    double atSpot = 0, queued = 0, leaving = 0;
    for (CustomerStateManager* c : run.Customers()) {
        const CustomerBaseState* s = c->currentState;
        if (s == &c->customerIdleState || s == &c->customerQueueState) queued += 1;
        else if (s == &c->customerLeaveState) leaving += 1;
        else if (s != &c->customerGoToActionState) atSpot += 1;
    }
    state.counters["atSpot"] = atSpot;
    state.counters["queued"] = queued;
    state.counters["leaving"] = leaving;
    state.counters["customers"] = customers;
    state.counters["walking"] = walking / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CustomerClubStep)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same agents in a dtCrowd of their own on the game's mesh, used as Detour comes: the
// customers walking in the game walk (a new spot once there), those sitting or queueing stand
// without a move target. With `gameAvoidance` the crowd steers with the game's medium
// avoidance setting instead of dtCrowd's default one, to show what the plain crowd costs with
// that alone.
void PlainCrowd(benchmark::State& state, bool gameAvoidance) {
    StressRun run(CustomerTarget(state));
    nav::NavWorld& world = run.world();
    const std::vector<CustomerStateManager*> customers = run.Customers();
    std::vector<glm::vec3> spots;
    for (const auto& [spot, entry] : SpotManager::instance->actionSpots) spots.push_back(spot->position());

    // A customer's body and pace, with the settings Detour's own samples start from: look
    // 12 radii around for neighbours and walls, optimise the path 30 radii ahead, anticipate
    // turns, optimise visibility and topology, avoid obstacles with the avoidance quality
    // dtCrowd::init sets up (7 directions on 2 rings, refined 5 times), no separation.
    const NavMeshAgent* body = customers.front()->Agent();
    dtCrowdAgentParams params{};
    params.radius = body->radius();
    params.height = body->height();
    params.maxSpeed = body->speed();
    params.maxAcceleration = body->acceleration();
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 0.0f;
    params.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), dtFreeCrowd);
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery);
    dtNavMesh* mesh = world.mesh().detour();
    crowd->init(static_cast<int>(customers.size()) + 1, 1.0f, mesh);
    query->init(mesh, 2048);
    if (gameAvoidance) crowd->setObstacleAvoidanceParams(0, world.crowd().getObstacleAvoidanceParams(0));
    crowd->getEditableFilter(0)->setIncludeFlags(0xFFFF);

    const float extents[3] = {2.0f, 2.0f, 2.0f};
    std::mt19937 rng(3);
    auto moveTo = [&](int idx, glm::vec3 p) {
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(&p.x, extents, crowd->getFilter(0), &ref, nearest);
        if (ref) crowd->requestMoveTarget(idx, ref, nearest);
    };
    std::vector<int> walkers;
    for (CustomerStateManager* customer : customers) {
        const NavMeshAgent* agent = customer->Agent();
        const glm::vec3 at = customer->transform()->position();
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(&at.x, extents, crowd->getFilter(0), &ref, nearest);
        const int idx = crowd->addAgent(nearest, &params);
        if (idx < 0) continue;
        const bool walking = !agent->isStopped() && (agent->pathPending() || (agent->hasPath() && agent->remainingDistance() > 0.05f));
        if (!walking) continue;
        moveTo(idx, agent->destination());
        walkers.push_back(idx);
    }
    auto frame = [&] {
        crowd->update(kDt, nullptr);
        for (int idx : walkers) {
            const dtCrowdAgent* a = crowd->getAgent(idx);
            if (a->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
            const float* t = a->corridor.getTarget();
            const float dx = t[0] - a->npos[0], dz = t[2] - a->npos[2];
            if (dx * dx + dz * dz < 0.25f) moveTo(idx, spots[rng() % spots.size()]);
        }
    };
    for (int i = 0; i < 60; ++i) frame();
    for (auto _ : state) frame();
    state.counters["customers"] = static_cast<double>(customers.size());
    state.counters["walking"] = static_cast<double>(walkers.size());
}
void BM_CustomerClubPlainCrowd(benchmark::State& state) { PlainCrowd(state, false); }
BENCHMARK(BM_CustomerClubPlainCrowd)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CustomerClubPlainCrowdMediumAvoidance(benchmark::State& state) { PlainCrowd(state, true); }
BENCHMARK(BM_CustomerClubPlainCrowdMediumAvoidance)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bassline
