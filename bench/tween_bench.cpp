// Tweens, animators and particles: the cost of one frame with many of them running.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/fx/particle_system.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_modules.h"
#include "engine/tween/tween.h"

namespace bassline {
namespace {

EngineConfig BenchConfig() {
    EngineConfig config;
    config.contentDir = std::filesystem::path(BASSLINE_SOURCE_DIR) / "content";
    config.dataDir = std::filesystem::temp_directory_path() / "bassline-bench";
    return config;
}

// One frame with N endless tweens of the kinds the game starts (moves, jumps, turns, scales,
// punches), each on its own object.
void BM_TweenFrame(benchmark::State& state) {
    Engine engine(BenchConfig());
    AddEngineModules(engine);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Transform* t = GameObject::Create("Item")->transform();
        const float f = static_cast<float>(i);
        switch (i % 5) {
            case 0: Tween::Move(t, {f, 0, 1}, 0.5f).SetLoops(-1, LoopType::Yoyo); break;
            case 1: Tween::LocalJump(t, {0, 0.5f, f}, 1, 1, 0.3f).SetLoops(-1); break;
            case 2: Tween::LocalRotate(t, {0, 50, 0}, 0.33f).SetLoops(-1); break;
            case 3: Tween::Scale(t, 1.2f, 0.25f).SetEase(Ease::OutExpo).SetLoops(-1, LoopType::Yoyo); break;
            default: Tween::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.6f, 10, 1).SetLoops(-1); break;
        }
    }
    engine.StepFrames(2);
    for (auto _ : state) engine.Step();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Starting a short tween and letting it finish: the churn of money stacks and items.
void BM_TweenStartAndFinish(benchmark::State& state) {
    Engine engine(BenchConfig());
    AddEngineModules(engine);
    Transform* t = GameObject::Create("Stack")->transform();
    int done = 0;
    for (auto _ : state) {
        Tween::LocalMove(t, {0, 0.5f, 0}, 0.01f).OnComplete([&done] { ++done; });
        engine.Step();
    }
    benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_TweenStartAndFinish)->Unit(benchmark::kMicrosecond);

// One frame with N walking characters and N looping effects of 50 live particles.
void BM_AnimationFrame(benchmark::State& state) {
    Engine engine(BenchConfig());
    AddEngineModules(engine);
    auto* controller = engine.content().GetAsset<AnimatorController>("CustomerController");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* character = GameObject::Create("Customer");
        auto* animator = character->AddComponent<Animator>();
        animator->controller = controller;
        animator->SetTrigger("WorkerWalk");
        auto* effect = character->AddComponent<ParticleSystem>();
        effect->rateOverTime = 50;
        effect->maxParticles = 50;
    }
    engine.StepFrames(60);
    for (auto _ : state) engine.Step();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimationFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bassline
