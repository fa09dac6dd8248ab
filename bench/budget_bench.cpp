// The performance budget of the club as the autoplay plays it (headless, the program's own
// scene flow from the logo): the whole game step per frame, and the club's load, each for the
// club as designed ("empty": the tutorial over, nothing bought), with its tables and dance floor
// bought ("opened") and with every pad bought ("full"). The window's frame time and draw calls
// at 540 x 960 and 1080 x 1920, for the empty and the full club, are in bench/render/render_bench.cpp.
#include <benchmark/benchmark.h>

#include "autoplay_club.h"
#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/customers/customer_state_manager.h"
#include "game/economy/money.h"
#include "game/growth/unlockable.h"

namespace bassline {
namespace {

constexpr int kMinute = 3600;  // frames of a game-minute

double PadsOwned() {
    int owned = 0;
    for (const Unlockable* pad : Scene::FindObjectsOfType<Unlockable>(true))
        owned += pad->attachedUnlockType == EUnlockType::Unlocked ? 1 : 0;
    return owned;
}

double ActiveCustomers() {
    int n = 0;
    for (const CustomerStateManager* c : Scene::FindObjectsOfType<CustomerStateManager>()) n += c ? 1 : 0;
    return n;
}

// One frame of the club, a game-minute of frames after a game-minute of play to fill it.
void BM_AutoplayClubStep(benchmark::State& state, ClubGrowth growth) {
    Debug::Capture quiet;
    AutoplayClub club("budget-step", growth);
    Engine& engine = *club.engine;
    if (!club.StepIntoTheClub()) return state.SkipWithError("the club did not open");
    engine.StepSeconds(60);
    for (auto _ : state) engine.Step();
    state.counters["pads"] = PadsOwned();
    state.counters["customers"] = ActiveCustomers();
    state.counters["pickups"] = static_cast<double>(Scene::FindObjectsOfType<Money>().size());
    state.counters["behaviours"] = static_cast<double>(engine.world().behaviourCount());
    state.counters["objects"] = static_cast<double>(Object::LiveCount());
}
BENCHMARK_CAPTURE(BM_AutoplayClubStep, empty, ClubGrowth::Empty)->Iterations(kMinute)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AutoplayClubStep, opened, ClubGrowth::Opened)->Iterations(kMinute)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AutoplayClubStep, full, ClubGrowth::Full)->Iterations(kMinute)->Unit(benchmark::kMicrosecond);

// The club's load as the loading scene starts it: the loading scene unloaded, the club's file
// read and built with its kept fields, and its first frame (every Awake and Start).
void BM_ClubLoad(benchmark::State& state, ClubGrowth growth) {
    Debug::Capture quiet;
    AutoplayClub club("budget-load", growth);
    Engine& engine = *club.engine;
    if (!club.StepIntoTheClub()) return state.SkipWithError("the club did not open");
    for (auto _ : state) {
        state.PauseTiming();
        engine.scenes().LoadNow(1);  // the loading scene, not yet stepped
        engine.scenes().SetNextSlot("level-1");
        state.ResumeTiming();
        engine.scenes().LoadNow(AutoplayClub::kClubBuildIndex);
        engine.Step();
    }
    state.counters["pads"] = PadsOwned();
    state.counters["objects"] = static_cast<double>(Object::LiveCount());
}
BENCHMARK_CAPTURE(BM_ClubLoad, empty, ClubGrowth::Empty)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClubLoad, opened, ClubGrowth::Opened)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClubLoad, full, ClubGrowth::Full)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bassline
