// Sound: making a record's loop (done ahead on a worker thread while the one before plays) and
// mixing one frame of the club with its music and a crowd of effects, rendered as for a device.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/club_loop_synth.h"
#include "engine/audio/crowd_synth.h"
#include "engine/audio/effect_synth.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_modules.h"

namespace bassline {
namespace {

void BM_MakeClubLoop(benchmark::State& state) {
    int32_t record = 0;
    for (auto _ : state) benchmark::DoNotOptimize(MakeClubLoop(record++, 4, 0, AudioClip::kDefaultFrequency));
}
BENCHMARK(BM_MakeClubLoop)->Unit(benchmark::kMillisecond);

void BM_MakeCrowd(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SynthesizeCrowd(AudioClip::kDefaultFrequency));
}
BENCHMARK(BM_MakeCrowd)->Unit(benchmark::kMillisecond);

void BM_MakeEveryEffect(benchmark::State& state) {
    for (auto _ : state)
        for (int g = static_cast<int>(ClipGenerator::ItemStacked); g <= static_cast<int>(ClipGenerator::LogoSting); ++g)
            benchmark::DoNotOptimize(SynthesizeEffect(static_cast<ClipGenerator>(g), AudioClip::kDefaultFrequency));
}
BENCHMARK(BM_MakeEveryEffect)->Unit(benchmark::kMillisecond);

// A device that takes the samples and drops them: the mix is rendered every frame.
class NullDevice : public AudioDevice {
public:
    bool consumesSamples() const override { return true; }
    void Submit(const float*, size_t) override {}
    const char* name() const override { return "null"; }
};

// One 1/60 s frame: the music plus N effects playing at once, placed about a listener, through
// the limiter; with `moving`, every effect moves each frame, so its gains glide every block.
void MixFrames(benchmark::State& state, bool moving) {
    EngineConfig config;
    config.contentDir = std::filesystem::path(BASSLINE_SOURCE_DIR) / "content";
    config.dataDir = std::filesystem::temp_directory_path() / "bassline-bench";
    Engine engine(config);
    engine.AddSystem<AudioSystem>(std::make_unique<NullDevice>());
    const auto music = AudioClip::ClubLoop(0);
    const auto effect = AudioClip::Generate(ClipGenerator::MusicRunOut);
    auto* dj = GameObject::Create("Music")->AddComponent<AudioSource>();
    dj->clip = music.get();
    dj->bus = AudioBus::Music;
    dj->loop = true;
    dj->Play();
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    std::vector<AudioSource*> effects;
    for (int i = 0; i < state.range(0); ++i) {
        auto* source = GameObject::Create("Effect")->AddComponent<AudioSource>();
        source->clip = effect.get();
        source->loop = true;
        source->volume = 0.4f;
        source->spatial = true;
        source->transform()->SetPosition(Vector3(static_cast<float>(i % 9) - 4, 0, 10));
        source->Play();
        effects.push_back(source);
    }
    float x = 0;
    for (auto _ : state) {
        if (moving) {
            x += 0.1f;
            for (AudioSource* source : effects) source->transform()->SetPosition(Vector3(std::sin(x) * 8, 0, 10));
        }
        engine.Step();
    }
}

void BM_MixFrame(benchmark::State& state) { MixFrames(state, false); }
void BM_MixFrameMoving(benchmark::State& state) { MixFrames(state, true); }
BENCHMARK(BM_MixFrame)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixFrameMoving)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bassline
