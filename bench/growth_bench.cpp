// The grown club: every pad bought, every station working, and the player standing on its
// upgrade point with money for thousands of levels, so a payment step, a money flight and a
// kept-field snapshot happen every other frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/economy/money_manager.h"
#include "game/growth/unlockable.h"
#include "game/growth/upgradeable.h"

#include "shipped_club.h"

namespace bassline {
namespace {

void BM_GrownClubFramePayingAnUpgrade(benchmark::State& state) {
    ShippedClub club("growth");
    Engine& engine = *club.engine;
    for (Unlockable* part : Scene::FindObjectsOfType<Unlockable>(true)) part->attachedUnlockType = EUnlockType::Unlocked;
    engine.StepFrames(2);
    MoneyManager::instance->SetMoneyAmount(2000000000);
    Scene& scene = SceneManager::GetActiveScene();
    Upgradeable* point = scene.FindByPath("Player/Upgrade")->GetComponent<Upgradeable>();
    point->maxLevel = Upgradeable::kMaxLevel;  // levels to buy for the whole run
    scene.FindByPath("Player")->GetComponent<NavMeshAgent>()->Warp(point->upgradeTransform->position());
    engine.StepSeconds(10);  // customers in, levels being bought
    const int32_t levelBefore = point->upgradeLevel;
    for (auto _ : state) engine.Step();
    state.counters["levels"] = static_cast<double>(point->upgradeLevel - levelBefore);
}
BENCHMARK(BM_GrownClubFramePayingAnUpgrade)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bassline
