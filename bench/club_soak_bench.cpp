// The grown club (every pad bought, from kept progress) left to its waiter for 20 game-minutes,
// nobody touching the screen. Money piles up on the floor as it goes; the frame must not slow
// with it. Reported: process CPU time per game second over minutes 0-5 and over minutes 5-20,
// their ratio, and the pickups on the floor at the end.
#include <benchmark/benchmark.h>

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/store/kept_fields_store.h"
#include "game/economy/money.h"
#include "shipped_club.h"
#include "support/game/opened_club.h"

namespace bassline {
namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The grown club's pads, and the tutorial over, as a returning player's kept fields hold them
// (in the slot of the scene opened by file, named after it).
void WriteGrownProgress(const std::filesystem::path& dataDir) {
    nlohmann::json store{{"version", KeptFieldsStore::Version}, {"slots", nlohmann::json::object()}};
    store["slots"][KeptFieldsStore::AllLevelsSlot]["Tutorial"]["Tutorial"]["isTutorialOver"] = true;
    std::ofstream(dataDir / KeptFieldsStore::FileName) << store.dump();
    test::WriteGrownClub(dataDir, std::filesystem::path(BASSLINE_SOURCE_DIR) / "content/scenes/club.json", "club");
}

void BM_GrownClubLeftToItsWaiter(benchmark::State& state) {
    for (auto _ : state) {
        Debug::Capture quiet;
        ShippedClub club("club-soak", WriteGrownProgress);
        Engine& engine = *club.engine;
        const double start = ProcessCpuSeconds();
        engine.StepSeconds(5 * 60);
        const double fiveMinutes = ProcessCpuSeconds();
        engine.StepSeconds(15 * 60);
        const double end = ProcessCpuSeconds();

        const double early = (fiveMinutes - start) / (5 * 60);
        const double late = (end - fiveMinutes) / (15 * 60);
        state.counters["ms_per_game_s_0_5"] = early * 1e3;
        state.counters["ms_per_game_s_5_20"] = late * 1e3;
        state.counters["late_over_early"] = late / early;
        state.counters["pickups"] = static_cast<double>(Scene::FindObjectsOfType<Money>().size());
        engine.Quit();
    }
}
BENCHMARK(BM_GrownClubLeftToItsWaiter)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace bassline
