// The frame loop's own cost: behaviours with waiting routines, and routine start/finish.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"

namespace bassline {
namespace {

class Ticker : public Behaviour {
public:
    int ticks = 0;
    void Start() override { StartCoroutine(Tick()); }
    void Update() override {}
    Routine Tick() {
        while (true) {
            ++ticks;
            co_await WaitForSeconds(0.1f);
        }
    }
    Routine Once() { co_return; }
    Routine OneWait() { co_await NextFrame(); }
};

EngineConfig BenchConfig() {
    EngineConfig config;
    config.contentDir = std::filesystem::path(BASSLINE_SOURCE_DIR) / "content";
    config.dataDir = std::filesystem::temp_directory_path() / "bassline-bench";
    return config;
}

// One frame with N active behaviours, each running a routine that waits 0.1 s in a loop.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    Engine engine(BenchConfig());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("Ticker")->AddComponent<Ticker>();
    engine.StepFrames(10);
    for (auto _ : state) engine.Step();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Starting a routine that finishes at once: the scheduler's fixed cost.
void BM_StartAndFinishRoutine(benchmark::State& state) {
    Engine engine(BenchConfig());
    auto* host = GameObject::Create("Host")->AddComponent<Ticker>();
    for (auto _ : state) host->StartCoroutine(host->Once());
}
BENCHMARK(BM_StartAndFinishRoutine);

// A routine that waits one frame and ends, resumed by the frame loop.
void BM_RoutineThroughOneFrame(benchmark::State& state) {
    Engine engine(BenchConfig());
    auto* host = GameObject::Create("Host")->AddComponent<Ticker>();
    for (auto _ : state) {
        host->StartCoroutine(host->OneWait());
        engine.Step();
    }
}
BENCHMARK(BM_RoutineThroughOneFrame);

}  // namespace
}  // namespace bassline
