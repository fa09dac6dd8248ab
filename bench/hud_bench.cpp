// The display's per-frame work in the club: placing the no-music indicator (projection, the edge
// point, the glide), on and off screen.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "game/player/camera_follow.h"
#include "game/ui/target_indicator.h"
#include "game/ui/ui_manager.h"

#include "shipped_club.h"

namespace bassline {
namespace {

void BM_IndicatorPlacement(benchmark::State& state) {
    ShippedClub club("hud");
    Engine& engine = *club.engine;
    engine.StepFrames(2);
    TargetIndicator* indicator = UIManager::instance->targetIndicator.get();
    if (!indicator) {
        state.SkipWithError("no indicator in the club");
        return;
    }
    if (state.range(0) == 1) {  // the camera over the booth: the marker on it
        Camera* camera = Camera::main();
        camera->gameObject()->GetComponent<CameraFollow>()->SetEnabled(false);
        camera->transform()->SetPosition(indicator->target->transform()->position() + Vector3(0, 14, -10));
    }
    for (auto _ : state) indicator->SetIndicatorPosition();
    state.counters["outOfSight"] = indicator->isOutOfSight() ? 1 : 0;
    engine.Quit();
}
BENCHMARK(BM_IndicatorPlacement)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace bassline
