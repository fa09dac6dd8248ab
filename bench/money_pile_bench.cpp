// A pile of money pickups (the shipped template) on a 3 x 3 m patch of floor, with the player's
// volume (a trigger capsule, as in the club) walking a circle through its edge. The counter
// "per_pickup" is the time of one detection (or one frame) divided by the pickups on the floor:
// flat across 100, 1,000 and 5,000 when the contact search grows with the pile, not its square.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_modules.h"
#include "game/register_game.h"

namespace bassline {
namespace {

struct MoneyPile {
    std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "bassline-money-pile-bench";
    std::unique_ptr<Engine> engine;
    Transform* walker = nullptr;
    float angle = 0;

    explicit MoneyPile(int pickups) {
        std::filesystem::remove_all(dataDir);
        EngineConfig config;
        config.contentDir = std::filesystem::path(BASSLINE_SOURCE_DIR) / "content";
        config.dataDir = dataDir;
        engine = std::make_unique<Engine>(config);
        AddEngineModules(*engine);
        RegisterGame(*engine);
        const Template pickup(engine->content().GetTemplate("MoneyPickup"));
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> across(-1.5f, 1.5f);
        for (int i = 0; i < pickups; ++i)
            Instantiate(pickup, Vector3(across(rng), 0, across(rng)), Quaternion(1, 0, 0, 0));

        GameObject* player = GameObject::Create("Player");
        auto* capsule = player->AddComponent<CapsuleCollider>();
        capsule->isTrigger = true;
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        capsule->center = {0, 0.9f, 0};
        walker = player->transform();
        Walk();
    }
    ~MoneyPile() {
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }
    // Round the pile, through its edge.
    void Walk() {
        angle += 0.02f;
        walker->SetPosition({1.8f * std::cos(angle), 0, 1.8f * std::sin(angle)});
    }
};

void SetPerPickup(benchmark::State& state, int pickups) {
    state.counters["per_pickup"] = benchmark::Counter(static_cast<double>(state.iterations()) * pickups,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The contact search alone, every pickup in play (no frame has run: none is waiting out its throw).
void BM_MoneyPileDetection(benchmark::State& state) {
    const int pickups = static_cast<int>(state.range(0));
    MoneyPile pile(pickups);
    auto* physics = pile.engine->GetSystem<PhysicsSystem>();
    for (auto _ : state) {
        pile.Walk();
        physics->DetectContacts();
        benchmark::DoNotOptimize(physics->touchingPairCount());
    }
    state.counters["touching"] = static_cast<double>(physics->touchingPairCount());
    SetPerPickup(state, pickups);
}
BENCHMARK(BM_MoneyPileDetection)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Whole frames once the pickups have waited out their throw: every per-pickup cost of a frame.
void BM_MoneyPileFrame(benchmark::State& state) {
    const int pickups = static_cast<int>(state.range(0));
    MoneyPile pile(pickups);
    pile.engine->StepSeconds(1.2);
    for (auto _ : state) {
        pile.Walk();
        pile.engine->Step();
    }
    state.counters["touching"] = static_cast<double>(pile.engine->GetSystem<PhysicsSystem>()->touchingPairCount());
    SetPerPickup(state, pickups);
}
BENCHMARK(BM_MoneyPileFrame)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bassline
