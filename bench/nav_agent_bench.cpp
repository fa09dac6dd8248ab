// One whole engine frame with NavMeshAgent components on a club floor baked from a scene
// file: the agents' own Update (a new destination on arrival), the navigation phase and the
// transforms following. Three quarters of the agents stand stopped, as seated customers do.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system.h"
#include "engine/nav/nav_world.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_modules.h"
#include "engine/scene/scene_manager.h"

namespace {

using namespace bassline;

// Feeds both the generator's first construction and the reseed at the start of each run, so the
// crowd's layout is repeatable.
constexpr unsigned kSeed = 20240601u;
// Untimed frames run before measuring, so the timed loop starts with the crowd already spread
// along its paths instead of on its first frame.
constexpr int kWarmUpFrames = 120;

// The club of nav_bench.cpp as a scene: floor, VIP floor, counters, booths, tables, pillars.
const char* kClubScene = R"({"objects": [
  {"name": "Floor", "transform": {"position": [0, -0.05, 0]}, "components": [{"type": "NavSurface", "size": [30, 0.1, 30]}]},
  {"name": "Vip", "transform": {"position": [9, -0.05, 9]}, "components": [{"type": "NavSurface", "size": [10, 0.1, 10], "area": "VipArea"}]},
  {"name": "BarA", "transform": {"position": [-8, 0.6, 13]}, "components": [{"type": "NavObstacle", "size": [6, 1.2, 1.2]}]},
  {"name": "BarB", "transform": {"position": [0, 0.6, 13]}, "components": [{"type": "NavObstacle", "size": [6, 1.2, 1.2]}]},
  {"name": "BarC", "transform": {"position": [8, 0.6, 13]}, "components": [{"type": "NavObstacle", "size": [6, 1.2, 1.2]}]},
  {"name": "Booth", "transform": {"position": [0, 0.6, -2]}, "components": [{"type": "NavObstacle", "size": [4, 1.2, 2.4]}]},
  {"name": "Tickets", "transform": {"position": [-12, 0.6, -12], "rotation": [0, 20, 0]}, "components": [{"type": "NavObstacle", "size": [3, 1.2, 2]}]},
  {"name": "Table1", "transform": {"position": [-9, 0.6, 2]}, "components": [{"type": "NavObstacle", "size": [1.6, 1.2, 1.6]}]},
  {"name": "Table2", "transform": {"position": [-9, 0.6, -6], "rotation": [0, 45, 0]}, "components": [{"type": "NavObstacle", "size": [1.6, 1.2, 1.6]}]},
  {"name": "Table3", "transform": {"position": [-4, 0.6, 7]}, "components": [{"type": "NavObstacle", "size": [1.6, 1.2, 1.6]}]},
  {"name": "Table4", "transform": {"position": [6, 0.6, 3], "rotation": [0, 30, 0]}, "components": [{"type": "NavObstacle", "size": [1.6, 1.2, 1.6]}]},
  {"name": "Table5", "transform": {"position": [9, 0.6, -5]}, "components": [{"type": "NavObstacle", "size": [1.6, 1.2, 1.6]}]},
  {"name": "Pillar1", "transform": {"position": [-4, 0.6, -9]}, "components": [{"type": "NavObstacle", "size": [0.6, 1.2, 0.6]}]},
  {"name": "Pillar2", "transform": {"position": [4, 0.6, -9]}, "components": [{"type": "NavObstacle", "size": [0.6, 1.2, 0.6]}]}
]})";

// One generator shared by the setup and by each Wanderer, so the order of the draws decides which
// agent gets which point.
std::mt19937& Rng() {
    static std::mt19937 rng{kSeed};
    return rng;
}

// The floor spans -15 to 15 on x and z, so 14.5 keeps points half a metre inside its edge.
// Obstacles are not avoided: (0, 0, -2) is a possible result and lies inside the booth.
Vector3 RandomPoint() {
    std::uniform_real_distribution<float> coord(-14.5f, 14.5f);
    // Braces evaluate left to right, so x is drawn before z and a seed gives the same points.
    return {coord(Rng()), 0.0f, coord(Rng())};
}

// What a customer's walking state does: head somewhere new once there.
class Wanderer : public Behaviour {
public:
    // Not owned, and read without a null check: it must be set before the first frame runs.
    NavMeshAgent* agent = nullptr;
    void Update() override {
        // As long as hasPath() stays false, another point is drawn on each Update.
        if (!agent->hasPath()) agent->SetDestination(RandomPoint());
    }
};

// Owns a folder under the system's temp directory, from construction until it goes out of scope.
class TempDir {
public:
    TempDir() {
        // The random suffix keeps the content and data folders of one run apart.
        path_ = std::filesystem::temp_directory_path() / ("bassline-navbench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_NavAgentFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // Both folders are declared before the engine: locals are destroyed in reverse order, so the
    // engine is gone before its folders are deleted.
    TempDir content;
    TempDir data;
    std::filesystem::create_directories(content.path() / "scenes");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the engine is created. The scene list is empty because the club is loaded by its path
    // below.
    std::ofstream(content.path() / "settings.json") << R"({"scenes": [], "navAreas": ["Walkable", "VipArea"]})";
    std::ofstream(content.path() / "scenes" / "club.json") << kClubScene;

    EngineConfig config;
    config.contentDir = content.path();
    config.dataDir = data.path();
    Engine engine(config);
    AddEngineModules(engine);
    engine.scenes().LoadFileNow("scenes/club.json");
    // The generator is static and outlives a run; without this, the second size would continue the
    // first one's sequence.
    Rng().seed(kSeed);
    for (int i = 0; i < count; ++i) {
        GameObject* object = GameObject::Create("Agent" + std::to_string(i));
        object->transform()->SetPosition(RandomPoint());
        auto* agent = object->AddComponent<NavMeshAgent>();
        agent->SetDestination(RandomPoint());
        // Agents 0, 4, 8 and so on keep walking: 50 of 200, or 250 of 1000.
        if (i % 4 != 0) agent->SetIsStopped(true);
        object->AddComponent<Wanderer>()->agent = agent;
    }
    engine.StepFrames(kWarmUpFrames);
    // Fetched once, so the loop relies on this same world staying in place for all timed frames.
    const nav::NavWorld& world = *engine.GetSystem<NavSystem>()->world();
    double walking = 0.0;
    for (auto _ : state) {
        engine.Step();
        walking += static_cast<double>(world.walkingCount());
    }
    // A mean over the timed frames: counts of 50, 48 and 49 would report 49.
    state.counters["walking"] = walking / static_cast<double>(state.iterations());
    engine.Quit();
}
BENCHMARK(BM_NavAgentFrame)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
