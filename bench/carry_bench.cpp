// A frame of the club while carrying and buying: every counter producing (the green and blue
// bars unlocked), the player at the red bar with a full tray, and 100 money pickups thrown at
// the player, collected and flying to it (topped up outside the timing as they go).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/economy/money.h"
#include "game/economy/money_manager.h"
#include "game/growth/unlockable.h"
#include "game/stations/bartender.h"
#include "game/staff/worker_state_manager.h"

#include "shipped_club.h"

namespace bassline {
namespace {

void BM_ClubFrameCarrying(benchmark::State& state) {
    ShippedClub club("carry");
    Engine& engine = *club.engine;
    engine.StepFrames(2);
    Scene& scene = SceneManager::GetActiveScene();
    for (const char* bar : {"Club/Bar/UnlockBarGreen", "Club/Bar/UnlockBarBlue"})
        scene.FindByPath(bar)->GetComponent<Unlockable>()->SetUnlockCost(0);
    MoneyManager::instance->SetMoneyAmount(1000000);
    auto* player = Scene::FindObjectOfType<WorkerStateManager>();
    Bartender* red = scene.FindByPath("Club/Bar/BarRed/Station")->GetComponent<Bartender>();
    player->Agent()->Warp(red->takeTransform->position());
    engine.StepSeconds(8);

    const Template pickupTemplate(engine.content().GetTemplate("MoneyPickup"));
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> around(-0.8f, 0.8f);
    std::vector<Ref<Money>> pickups;
    auto topUp = [&] {
        std::erase_if(pickups, [](const Ref<Money>& m) { return !m; });
        const Vector3 at = player->transform()->position();
        while (pickups.size() < 100) {
            GameObject* o = Instantiate(pickupTemplate, at + Vector3(around(rng), 0, around(rng)), Quaternion(1, 0, 0, 0));
            pickups.emplace_back(o->GetComponent<Money>());
        }
    };
    topUp();
    engine.StepSeconds(1.2f);  // the first throws land and are collected
    for (auto _ : state) {
        state.PauseTiming();
        topUp();
        state.ResumeTiming();
        engine.Step();
    }
    state.counters["stacked"] = static_cast<double>(player->currentStackIndex);
    state.counters["balance"] = static_cast<double>(MoneyManager::instance->MoneyAmount());
    engine.Quit();
}
BENCHMARK(BM_ClubFrameCarrying)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bassline
