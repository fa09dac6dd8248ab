// The grown club in trouble: six troublemakers vomiting from table to table, four bodyguards
// chasing and leading them out, the customers fleeing, the puddles piling up and drying away.
#include <benchmark/benchmark.h>

#include "engine/content/content.h"
#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/customers/customer_manager.h"
#include "game/customers/spot_manager.h"
#include "game/customers/vomit.h"
#include "game/growth/unlockable.h"
#include "shipped_club.h"

namespace bassline {
namespace {

void BM_ClubFrameWithTroublemakersAndBodyguards(benchmark::State& state) {
    Debug::Capture quiet;
    ShippedClub club("trouble");
    Engine& engine = *club.engine;
    for (Unlockable* part : Scene::FindObjectsOfType<Unlockable>(true)) part->attachedUnlockType = EUnlockType::Unlocked;
    CustomerManager* manager = CustomerManager::instance.get();
    manager->maximumAllowedTM = 6;
    manager->TMSpawnInterval = 0;
    engine.StepFrames(2);
    const Template guard(engine.content().GetTemplate("Bodyguard"));
    const Vector3 post = SpotManager::instance->BGIdleTransform->position();
    for (int i = 0; i < 3; ++i) Instantiate(guard, post + Vector3(0.8f * static_cast<float>(i + 1), 0, 0), Quaternion(1, 0, 0, 0));
    engine.StepSeconds(90);  // the troublemakers in, past their drinks, vomiting and being led out
    for (auto _ : state) engine.Step();
    state.counters["troublemakers"] = static_cast<double>(manager->activeTM.size());
    state.counters["puddles"] = static_cast<double>(Scene::FindObjectsOfType<Vomit>().size());
}
BENCHMARK(BM_ClubFrameWithTroublemakersAndBodyguards)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bassline
