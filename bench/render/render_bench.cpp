// The club as a player sees it, in a real window. Three clubs:
//  - grown_: every pad bought, customers seated and dancing, the player standing at the booth
//    with records, so the music plays; nobody plays. This is how the first renderer's figures
//    ("today", below) were taken, so this case is the one compared with them.
//  - played_: the same grown club played by the autoplay (serving, collecting, walking about).
//  - empty_: the club as designed, the tutorial over, played by the autoplay.
// The club's win check is off, so no win panel covers the grown club (see bench/autoplay_club.h).
// Each case opens a window of its size, lets the club run for a minute of game time (the first
// 50 s unseen, the last 10 s drawn frame by frame) and reports the median frame (one engine step
// and the swap, as the program's window loop counts it), the draw calls and the fragments shaded
// per pixel of the last frame (the scene drawn once more into a counting target), on the low and
// the high setting at 540 x 960 and 1080 x 1920. Run it under Xvfb (`make bench` does when
// xvfb-run is there):
//   xvfb-run -a -s "-screen 0 1280x2000x24" build/release/bench/render_bench
// At the end it prints a table beside the first renderer's figures ("today"), read from
// bench/render/today.json: what this bench's first version wrote with --benchmark_out when it
// measured that renderer (pass --today FILE to compare with another such file).
// --shots DIR keeps the last frame of each case as a PNG; --unseen S shortens the unseen part.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "autoplay_club.h"
#include "engine/content/content.h"
#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_modules.h"
#include "engine/render/frame/renderer.h"
#include "engine/platform/window.h"
#include "engine/platform/gl_context.h"
#include "engine/scene/scene_manager.h"
#include "game/carry/beverage_item.h"
#include "game/customers/customer_manager.h"
#include "game/register_game.h"
#include "game/staff/worker_state_manager.h"
#include "game/stations/dj_set.h"

namespace bassline {
namespace {

double unseenSeconds = 50;
constexpr int kDrawnFrames = 600;
std::string shotsDir;
std::string todayFile = std::string(BASSLINE_SOURCE_DIR) + "/bench/render/today.json";

struct Figures {
    double medianMs = 0, drawCalls = 0, fragmentsPerPixel = 0;
    double cpuMs = -1;  // processor time of every thread, when measured
};
std::map<std::string, Figures> measured;  // by "540x960_low", "empty_540x960_low" and so on

// Three records on the player's tray and the player at the booth: the music plays for the run.
void StartTheMusic(Engine& engine) {
    DJSet* booth = SceneManager::GetActiveScene().FindByPath("Club/Stage/DJSet")->GetComponent<DJSet>();
    booth->singleRecordDuration = 1e6f;
    Carrier* player = booth->playerWorkerStateManager.get();
    const Template item(engine.content().GetTemplate("BeverageItem"));
    for (int i = 0; i < 3; ++i) {
        auto* record = Instantiate(item, player->transform()->position(), Quaternion(1, 0, 0, 0))->GetComponent<BeverageItem>();
        record->SetItemType(EOrderType::record);
        player->AddBeverageToStack(record);
    }
    player->Agent()->Warp({9.7f, 0, 1.3f});
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

int DistinctColours(Renderer& renderer) {
    int w = 0, h = 0;
    const std::vector<uint8_t> pixels = renderer.ReadPixels(&w, &h);
    std::vector<uint32_t> colours;
    colours.reserve(pixels.size() / 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
        colours.push_back(static_cast<uint32_t>(pixels[i]) << 16 | static_cast<uint32_t>(pixels[i + 1]) << 8 | pixels[i + 2]);
    std::sort(colours.begin(), colours.end());
    return static_cast<int>(std::unique(colours.begin(), colours.end()) - colours.begin());
}

// How the club is played while it is measured: by the autoplay, or not at all, the player
// standing at the booth with the records (how the first renderer's figures were taken).
enum class Played { ByTheAutoplay, AtTheBooth };

void BM_ClubFrame(benchmark::State& state, const std::string& name, int width, int height, RenderQuality quality,
                  ClubGrowth growth, Played played) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("bassline-render-bench-" + std::to_string(width));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    WriteReturningPlayer(dataDir, growth);
    Debug::Capture quiet;  // the game's and the autoplay's log
    std::string why;
    std::unique_ptr<Window> window = Window::Open(width, height, false, &why);
    if (!window) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    {
        EngineConfig config;
        config.contentDir = std::filesystem::path(BASSLINE_SOURCE_DIR) / "content";
        config.dataDir = dataDir;
        config.headless = false;
        config.seed = 7;
        Engine engine(config);
        AddEngineModules(engine);
        RegisterGame(engine);
        engine.AddSystem<KeepTheClubOpen>();
        if (played == Played::ByTheAutoplay) AddAutoplay(engine);
        engine.scenes().LoadNow(0);
        while (SceneManager::GetActiveScene().name() != "club" && engine.time().time < 10) {
            window->PumpEvents();
            engine.Step();
        }
        for (int i = 0; i < 2; ++i) {  // the club's first frames: its managers find each other
            window->PumpEvents();
            engine.Step();
        }
        StartTheMusic(engine);
        while (engine.time().time < unseenSeconds) {
            window->PumpEvents();
            engine.Step();
        }

        Renderer& renderer = AddRenderer(engine, window->context());
        renderer.SetQuality(quality);
        std::vector<double> frameMs, cpuMs, stepMs, renderMs;
        frameMs.reserve(kDrawnFrames);
        cpuMs.reserve(kDrawnFrames);
        using Clock = std::chrono::steady_clock;
        for (auto _ : state) {
            window->PumpEvents();
            const auto start = Clock::now();
            const double cpuStart = ProcessCpuMs();
            engine.Step();
            const double stepped = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            stepMs.push_back(stepped - renderer.stats().cpuMs);
            renderMs.push_back(renderer.stats().cpuMs);
            window->context().SwapBuffers();
            frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            cpuMs.push_back(ProcessCpuMs() - cpuStart);
        }
        std::sort(frameMs.begin(), frameMs.end());
        std::sort(cpuMs.begin(), cpuMs.end());
        std::sort(stepMs.begin(), stepMs.end());
        std::sort(renderMs.begin(), renderMs.end());
        // Where the frame goes on the main thread: the game's step, the renderer's submission
        // (the driver's vertex work included), the rest is the swap waiting for the rasteriser.
        state.counters["game_ms"] = stepMs[stepMs.size() / 2];
        state.counters["submit_ms"] = renderMs[renderMs.size() / 2];
        state.counters["median_ms"] = frameMs[frameMs.size() / 2];
        // Processor time of every thread (the rasteriser's included): steadier than the wall
        // clock on a machine others share.
        state.counters["cpu_ms"] = cpuMs[cpuMs.size() / 2];
        state.counters["draw_calls"] = renderer.stats().drawCalls;
        state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
        state.counters["instances"] = renderer.stats().meshInstances;
        state.counters["ui_triangles"] = renderer.stats().uiQuads * 2;
        state.counters["colours"] = DistinctColours(renderer);
        if (!shotsDir.empty()) renderer.SaveScreenshot(std::filesystem::path(shotsDir) / ("club_" + name + ".png"));
        state.counters["samples"] = renderer.samples();
        state.counters["fragments_per_px"] = renderer.CountFragments();
        measured[name] = {state.counters["median_ms"], state.counters["draw_calls"], state.counters["fragments_per_px"],
                          state.counters["cpu_ms"]};
        state.counters["music_on"] = CustomerManager::instance && CustomerManager::instance->IsMusicOn ? 1 : 0;
        engine.Quit();
    }
    window.reset();
    std::filesystem::remove_all(dataDir);
}

// Every case: three clubs at two sizes on both settings, "BM_ClubFrame/grown_540x960_low" and so on.
void RegisterClubFrames() {
    struct Club {
        const char* name;
        ClubGrowth growth;
        Played played;
    };
    const Club clubs[] = {{"grown", ClubGrowth::Full, Played::AtTheBooth},
                          {"played", ClubGrowth::Full, Played::ByTheAutoplay},
                          {"empty", ClubGrowth::Empty, Played::ByTheAutoplay}};
    const std::pair<int, int> sizes[] = {{540, 960}, {1080, 1920}};
    for (const Club& club : clubs)
        for (const auto& [width, height] : sizes)
            for (const RenderQuality quality : {RenderQuality::Low, RenderQuality::High}) {
                const std::string name = std::string(club.name) + "_" + std::to_string(width) + "x" +
                                         std::to_string(height) + (quality == RenderQuality::Low ? "_low" : "_high");
                benchmark::RegisterBenchmark(("BM_ClubFrame/" + name).c_str(),
                                             [=](benchmark::State& state) {
                                                 BM_ClubFrame(state, name, width, height, quality, club.growth, club.played);
                                             })
                    ->Iterations(kDrawnFrames)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
}

}  // namespace
}  // namespace bassline

namespace bassline {
namespace {

// The first renderer's figures by size, from a --benchmark_out file of this bench.
std::map<std::string, Figures> ReadToday(const std::string& file) {
    std::map<std::string, Figures> today;
    std::ifstream in(file);
    if (!in) return today;
    const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    if (report.is_discarded() || !report.contains("benchmarks")) return today;
    for (const nlohmann::json& b : report["benchmarks"]) {
        const std::string name = b.value("name", "");
        for (const char* size : {"540x960", "1080x1920"})
            if (name.find(std::string("/") + size + "/") != std::string::npos ||
                name.find(std::string("/") + size + "_") != std::string::npos)
                today[size] = {b.value("median_ms", 0.0), b.value("draw_calls", 0.0), b.value("fragments_per_px", 0.0)};
    }
    return today;
}

void PrintTable() {
    const std::map<std::string, Figures> today = ReadToday(todayFile);
    std::printf("\n%-10s %-12s %10s %11s %11s %14s\n", "size", "build", "median ms", "cpu ms", "draw calls",
                "fragments/px");
    for (const std::string size : {"540x960", "1080x1920"}) {
        auto row = [&](const char* build, const Figures& f) {
            const std::string cpu = f.cpuMs < 0 ? "-" : std::to_string(static_cast<int>(std::lround(f.cpuMs)));
            std::printf("%-10s %-12s %10.2f %11s %11.0f %14.2f\n", size.c_str(), build, f.medianMs, cpu.c_str(),
                        f.drawCalls, f.fragmentsPerPixel);
        };
        auto find = [&](const std::string& name) -> const Figures* {
            const auto it = measured.find(name);
            return it == measured.end() ? nullptr : &it->second;
        };
        const auto t = today.find(size);
        if (t != today.end()) row("today", t->second);
        for (const char* club : {"grown", "played", "empty"})
            for (const char* quality : {"low", "high"})
                if (const Figures* f = find(std::string(club) + "_" + size + "_" + quality))
                    row((std::string(club) + " " + quality).c_str(), *f);
        const Figures* grownLow = find("grown_" + size + "_low");
        if (t != today.end() && grownLow)
            std::printf("%-10s grown low / today  = %.2f (at most 1/3)\n", size.c_str(),
                        grownLow->medianMs / t->second.medianMs);
        for (const char* club : {"grown", "played"}) {
            const Figures* low = find(std::string(club) + "_" + size + "_low");
            const Figures* high = find(std::string(club) + "_" + size + "_high");
            if (low && high)
                std::printf("%-10s %-6s high / low = %.2f (at most 2)\n", size.c_str(), club,
                            high->medianMs / low->medianMs);
        }
    }
    if (today.empty()) std::printf("(no figures of the first renderer in %s)\n", todayFile.c_str());
}

}  // namespace
}  // namespace bassline

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--today") == 0 && i + 1 < argc) {
            bassline::todayFile = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc) {
            bassline::shotsDir = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--unseen") == 0 && i + 1 < argc) {
            bassline::unseenSeconds = std::stod(argv[++i]);
            continue;
        }
        rest.push_back(argv[i]);
    }
    bassline::RegisterClubFrames();
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bassline::PrintTable();
    return 0;
}
