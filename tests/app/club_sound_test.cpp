// What a new player hears: the shipped program, from a fresh start through the logo and the
// tutorial, played by --autoplay for two minutes and recorded with --record-audio. Run three
// times with the same seed (the runs repeat exactly): as it ships, with the Sound switch off
// (the music bus alone: the records and the street's music) and with the Music switch off (the
// effects bus alone: the effects and the crowd), so the files tell the music and the effects apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/store/kept_fields_store.h"
#include "support/game_program.h"
#include "support/scratch_dir.h"
#include "support/wav_file.h"

namespace bassline {
namespace {

constexpr size_t kRate = 44100;
constexpr int kSeconds = 120;

struct Recording {
    test::ScratchDir data;
    test::ProcessResult result;
    std::optional<test::WavFile> wav;
    std::string why;
};

// A first start (the tutorial not yet played, which the test runs otherwise skip), with the
// preferences given (empty: none).
void Play(Recording& run, const std::string& preferences) {
    nlohmann::json store = {{"version", KeptFieldsStore::Version}, {"slots", nlohmann::json::object()}};
    store["slots"][KeptFieldsStore::AllLevelsSlot]["Tutorial"]["Tutorial"]["isTutorialOver"] = false;
    std::ofstream(run.data / KeptFieldsStore::FileName) << store.dump();
    if (!preferences.empty()) std::ofstream(run.data / "preferences.json") << preferences;
    const auto file = run.data / "run.wav";
    run.result = test::RunGame(test::GameArgs::Headless(std::to_string(kSeconds))
                                   .Seed(1)
                                   .Add({"--autoplay", "--record-audio", file.string()}),
                               run.data.path());
    run.wav = test::ReadWav(file, &run.why);
}

// Root mean square of both channels over frames [first, first + count), or of their difference.
double Rms(const test::WavFile& wav, size_t first, size_t count, bool difference = false) {
    double energy = 0;
    for (size_t f = first; f < first + count && f < wav.frames(); ++f) {
        const double l = wav.samples[2 * f], r = wav.samples[2 * f + 1];
        energy += difference ? (l - r) * (l - r) : (l * l + r * r) / 2;
    }
    return std::sqrt(energy / static_cast<double>(count));
}

float Peak(const test::WavFile& wav, size_t first, size_t count) {
    float peak = 0;
    for (size_t i = 2 * first; i < 2 * (first + count) && i < wav.samples.size(); ++i) peak = std::max(peak, std::abs(wav.samples[i]));
    return peak;
}

TEST(ClubSound, ATwoMinuteRunFromAFreshStartIsNeverSilentIsInStereoAndItsEffectsSitUnderTheMusic) {
    Recording full, music, effects;
    // Side by side: each is a whole debug build's run.
    auto a = std::async(std::launch::async, [&] { Play(full, ""); });
    auto b = std::async(std::launch::async, [&] { Play(music, R"({"Sound": 0})"); });
    auto c = std::async(std::launch::async, [&] { Play(effects, R"({"Music": 0})"); });
    a.get();
    b.get();
    c.get();
    for (const Recording* run : {&full, &music, &effects}) {
        ASSERT_EQ(run->result.exitCode, 0) << run->result.err;
        ASSERT_TRUE(run->wav) << run->why;
        ASSERT_EQ(run->wav->frames(), kSeconds * kRate);
    }
    const test::WavFile& heard = *full.wav;

    // Never silent: every second of the run, the logo and the loading screen included, is
    // above a quiet floor; and the two channels are two.
    std::string loudness, width;
    double quietest = 1, narrowest = 1;
    for (size_t second = 0; second < kSeconds; ++second) {
        const double rms = Rms(heard, second * kRate, kRate), side = Rms(heard, second * kRate, kRate, true);
        char figure[16];
        std::snprintf(figure, sizeof figure, " %.3f", rms);
        loudness += figure;
        std::snprintf(figure, sizeof figure, " %.3f", side);
        width += figure;
        quietest = std::min(quietest, rms);
        if (second > 0) narrowest = std::min(narrowest, side);  // the logo's sting is in the middle
        EXPECT_GE(rms, 0.02) << "second " << second;
    }
    std::printf("RMS each second:%s\nleft minus right:%s\n", loudness.c_str(), width.c_str());
    EXPECT_GT(Rms(heard, 0, heard.frames(), true), 0.1 * Rms(heard, 0, heard.frames()));
    EXPECT_GT(narrowest, 0.003) << "after the logo, no second with the channels alike";

    // The effects (with the crowd: the whole effects bus) never peak above the music's records.
    // The records play where the music bus is loud; the street's music between them is quiet.
    float recordsPeak = 0;
    int recordSeconds = 0;
    for (size_t second = 0; second < kSeconds; ++second) {
        if (Rms(*music.wav, second * kRate, kRate) < 0.12) continue;
        recordsPeak = std::max(recordsPeak, Peak(*music.wav, second * kRate, kRate));
        ++recordSeconds;
    }
    const float effectsPeak = Peak(*effects.wav, 0, effects.wav->frames());
    std::printf("quietest second %.3f; records' peak %.3f over %d s; effects' peak %.3f; master's peak %.3f\n", quietest,
                recordsPeak, recordSeconds, effectsPeak, Peak(heard, 0, heard.frames()));
    ASSERT_GE(recordSeconds, 10) << "records played in the run";
    EXPECT_LE(effectsPeak, recordsPeak);
    EXPECT_GT(effectsPeak, 0.5f * recordsPeak) << "the effects are heard";
}

}  // namespace
}  // namespace bassline
