// A frame of the club in full swing: the booth playing (floor flashing, lights running), every
// bar open, customers coming in on their own and four hired waiters serving them.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/customers/customer_manager.h"
#include "game/customers/spot_manager.h"
#include "game/growth/unlockable.h"
#include "game/carry/beverage_item.h"
#include "game/stations/dj_set.h"
#include "game/staff/worker_state_manager.h"

#include "shipped_club.h"

namespace bassline {
namespace {

void BM_ClubFrameWithMusicAndWaiters(benchmark::State& state) {
    ShippedClub club("music");
    Engine& engine = *club.engine;
    // Every pad bought: all bars open and the club's own waiter hired.
    for (Unlockable* part : Scene::FindObjectsOfType<Unlockable>(true)) part->attachedUnlockType = EUnlockType::Unlocked;
    engine.StepFrames(2);
    Scene& scene = SceneManager::GetActiveScene();
    const Template waiter(engine.content().GetTemplate("Waiter"));
    for (int i = 0; i < 3; ++i)
        Instantiate(waiter, SpotManager::instance->npcIdleTransform->position() + Vector3(0.8f * static_cast<float>(i + 1), 0, 0),
                    Quaternion(1, 0, 0, 0));

    // Three records at the booth, each playing for the whole run.
    DJSet* booth = scene.FindByPath("Club/Stage/DJSet")->GetComponent<DJSet>();
    booth->singleRecordDuration = 1e6f;
    auto* player = booth->playerWorkerStateManager.get();
    const Template item(engine.content().GetTemplate("BeverageItem"));
    for (int i = 0; i < 3; ++i) {
        auto* record = Instantiate(item, player->transform()->position(), Quaternion(1, 0, 0, 0))->GetComponent<BeverageItem>();
        record->SetItemType(EOrderType::record);
        player->AddBeverageToStack(record);
    }
    player->Agent()->Warp({9.7f, 0, 1.3f});
    engine.StepSeconds(30);  // customers in, orders out, waiters at work

    for (auto _ : state) engine.Step();
    state.counters["musicOn"] = CustomerManager::instance->IsMusicOn ? 1 : 0;
    state.counters["pending"] = static_cast<double>(CustomerManager::instance->activeSearchs.size());
    engine.Quit();
}
BENCHMARK(BM_ClubFrameWithMusicAndWaiters)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bassline
