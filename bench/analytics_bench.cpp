// The analytics queue: what one progression event costs the frame that sends it, what a
// sender's batch costs with a backlog, and what an event costs the frame while a sender works.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/services/analytics_queue.h"

namespace bassline {
namespace {

std::filesystem::path FreshFile(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / "bassline-bench";
    std::filesystem::create_directories(dir);
    const auto file = dir / name;
    std::filesystem::remove(file);
    return file;
}

const std::string kEvent =
    R"({"time":1798088296.529,"build":"1.6","status":"start","name":"Level_001","id":"27448ad9e9a8708e-1"})";

void BM_AnalyticsAppend(benchmark::State& state) {
    AnalyticsQueue queue(FreshFile("append.jsonl"));
    for (auto _ : state) benchmark::DoNotOptimize(queue.Append(kEvent));
}
BENCHMARK(BM_AnalyticsAppend);

// Taking a batch of 50 from the front of a queue of N waiting events.
void BM_AnalyticsFront(benchmark::State& state) {
    AnalyticsQueue queue(FreshFile("front.jsonl"));
    for (int64_t i = 0; i < state.range(0); ++i) queue.Append(kEvent);
    for (auto _ : state) benchmark::DoNotOptimize(queue.Front(50));
}
BENCHMARK(BM_AnalyticsFront)->Arg(100)->Arg(10000);

// What queueing one event costs the frame at a level start while a sender works through a
// backlog of 200,000 events (a server that refused them for long): the frame must not wait for
// the sender's file work. "max_us" is the longest single append.
void BM_AnalyticsAppendWhileSending(benchmark::State& state) {
    AnalyticsQueue queue(FreshFile("sending.jsonl"));
    for (int64_t i = 0; i < state.range(0); ++i) queue.Append(kEvent);
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        while (!stop.load()) {
            const AnalyticsQueue::Batch batch = queue.Front(50);
            queue.Remove(batch.lines);
        }
    });
    double longest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(queue.Append(kEvent));
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        longest = std::max(longest, took.count());
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // frames apart
        state.ResumeTiming();
    }
    stop = true;
    sender.join();
    state.counters["max_us"] = longest;
}
BENCHMARK(BM_AnalyticsAppendWhileSending)->Arg(200000)->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bassline
