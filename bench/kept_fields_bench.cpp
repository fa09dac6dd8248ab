// Kept fields on a phone's flash: a scripted minute of play in which a kept field changes every
// frame (a club paying on a pad), counting how often the store is written and flushed to disk,
// with a small store and with a large one (many kept objects in other slots).
// And the size of the file after hundreds of levels of the shipped game.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_modules.h"
#include "engine/platform/file_io.h"
#include "engine/store/kept_fields_store.h"
#include "engine/scene/scene_manager.h"
#include "game/economy/money_manager.h"
#include "game/events/event_manager.h"
#include "game/flow/preference_manager.h"
#include "game/register_game.h"

namespace bassline {
namespace {

class Till : public Behaviour {
public:
    int32_t moneyAmount = 0;
    void Update() override { ++moneyAmount; }  // paid every frame
    template <class V>
    void Visit(V& v) {
        v("moneyAmount", moneyAmount);
    }
};

std::filesystem::path BenchFolder() { return std::filesystem::temp_directory_path() / "bassline-kept-bench"; }

// A content folder with one kept Till, and a data folder whose store holds `otherSlots` slots
// of 100 kept objects each (the weight every write carries).
void Prepare(int otherSlots) {
    const auto root = BenchFolder();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "content" / "scenes");
    std::filesystem::create_directories(root / "data");
    std::ofstream(root / "content" / "settings.json") << R"({"scenes": ["pad"], "keptFields": {"Till": ["moneyAmount"]}})";
    std::ofstream(root / "content" / "scenes" / "pad.json") << R"({"objects": [{"name": "Pad", "components": [{"type": "Till"}]}]})";
    std::string store = R"({"version": 1, "slots": {)";
    for (int s = 0; s < otherSlots; ++s) {
        store += (s ? ",\"level-" : "\"level-") + std::to_string(s) + "\": {";
        for (int o = 0; o < 100; ++o)
            store += (o ? ",\"Pad" : "\"Pad") + std::to_string(o) + R"(": {"Till": {"moneyAmount": 12345}})";
        store += "}";
    }
    store += "}}";
    std::ofstream(root / "data" / KeptFieldsStore::FileName) << store;
}

void BM_KeptFieldChangingEveryFrame(benchmark::State& state) {
    const int otherSlots = static_cast<int>(state.range(0));
    constexpr int kFramesPerMinute = 60 * 60;
    double writes = 0, syncs = 0, minutes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(otherSlots);
        EngineConfig config;
        config.contentDir = BenchFolder() / "content";
        config.dataDir = BenchFolder() / "data";
        {
            Engine engine(config);
            AddEngineModules(engine);
            engine.registry().Add<Till>("Till");
            engine.scenes().LoadNow(0);
            auto* store = engine.GetSystem<KeptFieldsStore>();
            const int writesBefore = store->writeCount();
            const uint64_t syncsBefore = DiskSyncCount();
            state.ResumeTiming();
            engine.StepFrames(kFramesPerMinute);
            engine.Quit();  // the last changes are written at quit
            state.PauseTiming();
            writes += store->writeCount() - writesBefore;
            syncs += static_cast<double>(DiskSyncCount() - syncsBefore);
            minutes += 1;
        }
        state.ResumeTiming();
    }
    state.counters["writes_per_minute"] = writes / minutes;
    state.counters["flushes_per_minute"] = syncs / minutes;
    std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(BM_KeptFieldChangingEveryFrame)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

// One write of the store at the largest file it reads back (kMaxFileBytes, slots of no use
// filling it), as a frame pays it once a second while a kept value changes; and of a club's
// file (one level) for comparison.
void BM_KeptFieldsWriteAtTheLimit(benchmark::State& state) {
    const bool atLimit = state.range(0) != 0;
    // 100 objects a slot are about 7 KB as the store lays them out: as many as stay under it.
    Prepare(atLimit ? static_cast<int>(KeptFieldsStore::kMaxFileBytes / 8000) : 0);
    EngineConfig config;
    config.contentDir = BenchFolder() / "content";
    config.dataDir = BenchFolder() / "data";
    {
        Engine engine(config);
        AddEngineModules(engine);
        engine.registry().Add<Till>("Till");
        engine.scenes().LoadNow(0);
        auto* store = engine.GetSystem<KeptFieldsStore>();
        for (auto _ : state) {
            engine.Step();  // the till changes
            store->Flush();
        }
        state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(store->file())) / 1024.0;
    }
    std::filesystem::remove_all(BenchFolder());
}
BENCHMARK(BM_KeptFieldsWriteAtTheLimit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace bassline

namespace bassline {
namespace {

// The shipped game played through many levels the way a player leaves each one: the scene flow
// names each level's slot, the balance changes, the next-level button is pressed. The size of
// the kept-fields file at the end is what every later write carries.
void BM_KeptFieldsFileAfterLevels(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    double bytes = 0;
    for (auto _ : state) {
        const auto data = std::filesystem::temp_directory_path() / "bassline-kept-levels-bench";
        std::filesystem::remove_all(data);
        EngineConfig config;
        config.contentDir = std::filesystem::path(BASSLINE_SOURCE_DIR) / "content";
        config.dataDir = data;
        config.headless = true;
        {
            Engine engine(config);
            AddEngineModules(engine);
            RegisterGame(engine);
            engine.scenes().LoadNow(0);
            auto atLevel = [&](int level) { return engine.scenes().currentSlot() == "level-" + std::to_string(level); };
            for (int frames = 0; !atLevel(1) && frames < 600; ++frames) engine.Step();
            for (int level = 1; level <= levels; ++level) {
                engine.StepFrames(2);
                MoneyManager::instance->SetMoneyAmount(MoneyManager::instance->MoneyAmount() + 7);
                engine.StepFrames(2);
                PreferenceManager::instance->SetCurrentLevel(level + 1);
                EventManager::SceneEndEvent();
                for (int frames = 0; !atLevel(level + 1) && frames < 600; ++frames) engine.Step();
            }
            engine.Quit();
        }
        bytes = static_cast<double>(std::filesystem::file_size(data / KeptFieldsStore::FileName));
        std::filesystem::remove_all(data);
    }
    state.counters["file_bytes"] = bytes;
}
BENCHMARK(BM_KeptFieldsFileAfterLevels)->Arg(590)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace bassline
