// The long soak: the grown club (every pad bought, from kept fields) played by the autoplay for
// 24 hours of game time, headless, as fast as the machine steps it. Each game-hour it samples
// what a leak would raise: resident memory and the heap in use, live engine objects, the
// scene's game objects, the pools' idle objects, running routines, waiting timers and tweens.
// It fails (exit 1) on any error line in the game's log, and on steady growth of any of them
// (see `Judge`).
//
// The club stays the full club all along: a club with every pad bought is won on its first
// frame, and the win panel would take the autoplay on to the next level. The soak switches the
// level's win check off before the club's first frame, so no panel shows and the autoplay plays
// the full club for the whole run (its upgrades, the bars, the booth, the dancers, the
// troublemakers).
//
//   make soak                                     # 24 game-hours (release build)
//   build/release/bench/club_soak --hours 2 --sample 600
// Options: --hours H (game-hours, default 24), --sample S (game seconds between samples, default
// 3600), --seed N (default 1), --csv FILE (every sample, one row each), --dump-state FILE (the
// state at the end, as the program's --dump-state writes it).
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplay_club.h"
#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "engine/platform/file_io.h"
#include "engine/store/state_dump.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tweens.h"
#include "game/customers/customer_state_manager.h"
#include "game/economy/money.h"
#include "game/economy/money_manager.h"
#include "game/pools/object_pool.h"
#include "game/pools/pool_manager.h"

namespace bassline {
namespace {

struct Options {
    double hours = 24;
    double sample = 3600;
    uint32_t seed = 1;
    std::string csv;
    std::string dumpState;
};

// What one sample holds; `growthChecked` are the figures a leak would raise.
struct Sample {
    double gameHours = 0;
    double wallSeconds = 0;
    double cpuSecondsPerGameHour = 0;  // of the stretch since the sample before
    double rssMb = 0;
    double heapMb = 0;            // allocated and not freed (malloc's own count)
    double liveObjects = 0;       // every engine object: game objects, components, assets
    double sceneObjects = 0;      // game objects in the loaded scenes, active or not
    double pooledObjects = 0;     // idle in the game's pools
    double routines = 0;          // running
    double timers = 0;            // routine waits queued on time
    double tweens = 0;            // playing
    double behaviours = 0;        // registered with the world
    double customers = 0;         // customers in the scene, pooled ones included
    double pickups = 0;           // money on the floor
    double balance = 0;
    std::string scene;
};

struct Figure {
    const char* name;
    double Sample::*value;
    double slack;  // growth below this much is no growth, whatever the ratio
};

// The figures judged for growth. A tolerance of 10% over the early hours plus a slack: the club
// breathes (customers come and go, money lies on the floor a while), a leak does not stop.
const Figure kFigures[] = {
    {"rss_mb", &Sample::rssMb, 8},          {"heap_mb", &Sample::heapMb, 4},
    {"live_objects", &Sample::liveObjects, 400},
    {"scene_objects", &Sample::sceneObjects, 100}, {"pooled", &Sample::pooledObjects, 30},
    {"routines", &Sample::routines, 30},    {"timers", &Sample::timers, 30},
    {"tweens", &Sample::tweens, 30},        {"behaviours", &Sample::behaviours, 100},
    {"pickups", &Sample::pickups, 30},  // money nobody can reach stays on the floor for good
};
constexpr double kTolerance = 0.10;

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

size_t CountTree(const Transform* t) {
    size_t n = 1;
    for (const Transform* child : t->children()) n += CountTree(child);
    return n;
}

Sample Measure(Engine& engine) {
    Sample s;
    s.gameHours = engine.time().time / 3600.0;
    s.rssMb = ResidentMb();
    const struct mallinfo2 heap = mallinfo2();
    s.heapMb = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
    s.liveObjects = static_cast<double>(Object::LiveCount());
    for (const Scene* scene : Scene::LoadedScenes())
        for (const GameObject* root : scene->rootObjects()) s.sceneObjects += static_cast<double>(CountTree(root->transform()));
    if (const PoolManager* pools = PoolManager::instance.get())
        s.pooledObjects += static_cast<double>(pools->customerPool.size() + pools->moneyPool.size());
    if (const ObjectPool* pool = ObjectPool::Instance.get())
        for (const auto& [name, items] : pool->objectPool) s.pooledObjects += static_cast<double>(items.size());
    s.routines = static_cast<double>(engine.routines().activeCount());
    s.timers = static_cast<double>(engine.routines().timerQueueSize());
    s.tweens = Tweens::ActiveCount();
    s.behaviours = static_cast<double>(engine.world().behaviourCount());
    s.customers = static_cast<double>(Scene::FindObjectsOfType<CustomerStateManager>(true).size());
    s.pickups = static_cast<double>(Scene::FindObjectsOfType<Money>().size());
    if (const MoneyManager* money = MoneyManager::instance.get()) s.balance = money->moneyAmount;
    s.scene = SceneManager::GetActiveScene().name();
    return s;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Steady growth, figure by figure: the median of the last three samples against the highest of
// samples 2 to 4 (the first is the club warming up: its first customers, its first pickups),
// beyond 10% and the figure's slack; or a climb that never once falls back over samples 2 to
// the last, by more than the slack. Needs six samples at least.
std::vector<std::string> Judge(const std::vector<Sample>& samples) {
    std::vector<std::string> faults;
    if (samples.size() < 6) return faults;
    for (const Figure& f : kFigures) {
        double early = 0;
        for (size_t i = 1; i < 4; ++i) early = std::max(early, samples[i].*f.value);
        std::vector<double> last;
        for (size_t i = samples.size() - 3; i < samples.size(); ++i) last.push_back(samples[i].*f.value);
        const double late = Median(last);
        char line[256];
        if (late > early * (1 + kTolerance) + f.slack) {
            std::snprintf(line, sizeof line, "%s grew from %.1f (samples 2-4) to %.1f (the last three)", f.name, early, late);
            faults.push_back(line);
            continue;
        }
        bool climbing = true;
        for (size_t i = 2; i < samples.size() && climbing; ++i) climbing = samples[i].*f.value >= samples[i - 1].*f.value;
        const double rise = samples.back().*f.value - samples[1].*f.value;
        if (climbing && rise > f.slack) {
            std::snprintf(line, sizeof line, "%s climbed at every sample, from %.1f to %.1f", f.name, samples[1].*f.value,
                          samples.back().*f.value);
            faults.push_back(line);
        }
    }
    return faults;
}

void PrintRow(const Sample& s) {
    std::printf("%6.2f %8.0f %8.2f %8.1f %8.2f %8.0f %7.0f %6.0f %8.0f %6.0f %6.0f %6.0f %9.0f %7.0f %9.0f  %s\n", s.gameHours,
                s.wallSeconds, s.cpuSecondsPerGameHour, s.rssMb, s.heapMb, s.liveObjects, s.sceneObjects, s.pooledObjects, s.routines,
                s.timers, s.tweens, s.customers, s.pickups, s.behaviours, s.balance, s.scene.c_str());
    std::fflush(stdout);
}

void WriteCsv(const std::string& file, const std::vector<Sample>& samples) {
    std::ofstream out(file);
    out << "game_hours,wall_s,cpu_s_per_game_hour,rss_mb,heap_mb,live_objects,scene_objects,pooled,routines,timers,tweens,"
           "customers,pickups,behaviours,balance,scene\n";
    for (const Sample& s : samples)
        out << s.gameHours << ',' << s.wallSeconds << ',' << s.cpuSecondsPerGameHour << ',' << s.rssMb << ',' << s.heapMb << ','
            << s.liveObjects << ',' << s.sceneObjects << ',' << s.pooledObjects << ',' << s.routines << ',' << s.timers
            << ',' << s.tweens << ',' << s.customers << ',' << s.pickups << ',' << s.behaviours << ',' << s.balance << ','
            << s.scene << '\n';
}

// Error lines of the stretch just played, shown with the game time they came in; warnings
// counted.
int ReportLog(const Debug::Capture& capture, double gameHours, int* warnings) {
    int errors = 0;
    for (const LogLine& line : capture.lines()) {
        if (line.level == LogLevel::Error) {
            ++errors;
            if (errors <= 20)
                std::fprintf(stderr, "error line by game-hour %.2f: %s\n", gameHours, Debug::StripRichText(line.text).c_str());
        } else if (line.level == LogLevel::Warning) {
            ++*warnings;
            if (*warnings <= 20)
                std::fprintf(stderr, "warning by game-hour %.2f: %s\n", gameHours, Debug::StripRichText(line.text).c_str());
        }
    }
    return errors;
}

int Run(const Options& options) {
    std::vector<Sample> samples;
    int errors = 0, warnings = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    {
        auto capture = std::make_unique<Debug::Capture>(true);
        AutoplayClub club("soak", ClubGrowth::Full, options.seed);
        Engine& engine = *club.engine;
        std::printf("soak: the grown club under the autoplay, %g game-hours, a sample every %g game seconds, seed %u\n",
                    options.hours, options.sample, options.seed);
        if (!club.StepIntoTheClub()) {
            std::fprintf(stderr, "soak: FAILED: the club did not open (in scene '%s')\n",
                         SceneManager::GetActiveScene().name().c_str());
            return 1;
        }
        std::printf("%6s %8s %8s %8s %8s %8s %7s %6s %8s %6s %6s %6s %9s %7s %9s  %s\n", "hour", "wall_s", "cpu/h", "rss_mb", "heap_mb",
                    "objects", "scene", "pooled", "routines", "timers", "tweens", "guests", "pickups", "behav", "balance",
                    "scene");
        const double end = options.hours * 3600.0;
        double cpuBefore = ProcessCpuSeconds();
        for (double next = options.sample; next <= end + 1e-6; next += options.sample) {
            while (engine.time().time < next) engine.Step();
            // The stretch's log first, then its memory freed, then the sample.
            errors += ReportLog(*capture, engine.time().time / 3600.0, &warnings);
            capture.reset();
            Sample s = Measure(engine);
            const double cpuNow = ProcessCpuSeconds();
            s.cpuSecondsPerGameHour = (cpuNow - cpuBefore) * 3600.0 / options.sample;
            cpuBefore = cpuNow;
            s.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            samples.push_back(s);
            PrintRow(s);
            capture = std::make_unique<Debug::Capture>(true);
        }
        if (!options.dumpState.empty() && !WriteFileAtomic(options.dumpState, DumpState(engine).dump(2) + "\n"))
            std::fprintf(stderr, "soak: could not write %s\n", options.dumpState.c_str());
        engine.Quit();
        errors += ReportLog(*capture, engine.time().time / 3600.0, &warnings);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!options.csv.empty()) WriteCsv(options.csv, samples);

    std::printf("soak: %g game-hours in %.0f s of wall time (%.0fx), %d error lines, %d warnings\n", options.hours, wall,
                options.hours * 3600.0 / wall, errors, warnings);
    if (!samples.empty())
        std::printf("soak: first sample %.1f MB resident, %.0f live objects; last %.1f MB, %.0f live objects\n",
                    samples.front().rssMb, samples.front().liveObjects, samples.back().rssMb, samples.back().liveObjects);
    const std::vector<std::string> faults = Judge(samples);
    for (const std::string& fault : faults) std::fprintf(stderr, "soak: steady growth: %s\n", fault.c_str());
    if (samples.size() < 6) std::printf("soak: fewer than six samples, growth not judged\n");
    if (errors > 0) std::fprintf(stderr, "soak: FAILED: %d error lines in the log\n", errors);
    if (!faults.empty()) std::fprintf(stderr, "soak: FAILED: steady growth\n");
    if (errors == 0 && faults.empty()) std::printf("soak: passed\n");
    return errors == 0 && faults.empty() ? 0 : 1;
}

}  // namespace
}  // namespace bassline

int main(int argc, char** argv) {
    bassline::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--hours" && hasValue) {
            options.hours = std::atof(argv[++i]);
        } else if (arg == "--sample" && hasValue) {
            options.sample = std::atof(argv[++i]);
        } else if (arg == "--seed" && hasValue) {
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--csv" && hasValue) {
            options.csv = argv[++i];
        } else if (arg == "--dump-state" && hasValue) {
            options.dumpState = argv[++i];
        } else {
            std::fprintf(stderr, "usage: club_soak [--hours H] [--sample SECONDS] [--seed N] [--csv FILE] [--dump-state FILE]\n");
            return 64;
        }
    }
    if (!(options.hours > 0) || !(options.sample > 0)) {
        std::fprintf(stderr, "club_soak: --hours and --sample must be positive\n");
        return 64;
    }
    return bassline::Run(options);
}
