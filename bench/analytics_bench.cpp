// The analytics queue: what one progression event costs the frame that sends it, and what a
// sender's batch read costs with a backlog (the file is read whole each time).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/platform/analytics_queue.h"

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

}  // namespace
}  // namespace bassline
