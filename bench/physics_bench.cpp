// Trigger detection in a club-sized room: customers (capsules), tables (boxes) and money
// pickups and zones (trigger spheres and boxes), the walkers moving a little every frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"

namespace bassline {
namespace {

// Times contact detection among randomly scattered colliders. The constructor starts an engine
// with physics and spreads the colliders over a 30 by 30 square; each iteration then nudges the
// capsules with Walk and calls DetectContacts directly, without stepping the engine, so the walk
// is timed too. The fixed seed gives both benchmarks the same starting layout for the same
// collider count.
struct Room {
    std::unique_ptr<Engine> engine;
    std::vector<Transform*> walkers;
    std::mt19937 rng{7};

    Room(int colliders, float triggerShare) {
        EngineConfig config;
        config.contentDir = std::filesystem::path(BASSLINE_SOURCE_DIR) / "content";
        config.dataDir = std::filesystem::temp_directory_path() / "bassline-physics-bench";
        engine = std::make_unique<Engine>(config);
        AddPhysics(*engine);
        std::uniform_real_distribution<float> across(-15, 15);
        std::uniform_real_distribution<float> unit(0, 1);
        for (int i = 0; i < colliders; ++i) {
            GameObject* o = GameObject::Create("Thing");
            o->transform()->SetPosition({across(rng), 0, across(rng)});
            // Drawn whatever the share is, so a different share leaves all later positions and
            // angles unchanged.
            const bool trigger = unit(rng) < triggerShare;
            Collider* c = nullptr;
            // The shapes take turns: 100 colliders give 34 capsules, 33 boxes and 33 spheres.
            switch (i % 3) {
                case 0: c = o->AddComponent<CapsuleCollider>(); walkers.push_back(o->transform()); break;
                case 1: c = o->AddComponent<BoxCollider>(); o->transform()->SetEulerAngles({0, across(rng) * 6, 0}); break;
                default: c = o->AddComponent<SphereCollider>(); break;
            }
            c->isTrigger = trigger;
        }
    }
    void Walk() {
        std::uniform_real_distribution<float> step(-0.05f, 0.05f);
        // Steps add up with no bound, so walkers can drift out of the square over many iterations.
        for (Transform* t : walkers) t->SetPosition(t->position() + Vector3(step(rng), 0, step(rng)));
    }
};

void BM_TriggerDetection(benchmark::State& state) {
    Room room(static_cast<int>(state.range(0)), 0.2f);
    auto* physics = room.engine->GetSystem<PhysicsSystem>();
    for (auto _ : state) {
        room.Walk();
        physics->DetectContacts();
        benchmark::DoNotOptimize(physics->touchingPairCount());
    }
    // Read after the loop, so this is the last iteration's count, not an average.
    state.counters["touching"] = static_cast<double>(physics->touchingPairCount());
}
// The square stays the same size, so 500 colliders make 124750 possible pairs against 4950 for
// 100.
BENCHMARK(BM_TriggerDetection)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_TriggerDetectionAllTriggers(benchmark::State& state) {
    // Each draw from [0, 1) is below 1, so every collider becomes a trigger.
    Room room(static_cast<int>(state.range(0)), 1.0f);
    auto* physics = room.engine->GetSystem<PhysicsSystem>();
    for (auto _ : state) {
        room.Walk();
        physics->DetectContacts();
        benchmark::DoNotOptimize(physics->touchingPairCount());
    }
    state.counters["touching"] = static_cast<double>(physics->touchingPairCount());
}
BENCHMARK(BM_TriggerDetectionAllTriggers)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bassline
