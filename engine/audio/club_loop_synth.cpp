#include "engine/audio/club_loop_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace bassline {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Fixed noise, so every run builds the same clip.
struct Noise {
    uint32_t state = 0x9e3779b9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Fades the last `fade` seconds of a sound of `length` seconds to zero.
double Tail(double t, double length, double fade) { return std::clamp((length - t) / fade, 0.0, 1.0); }

void AddKick(std::vector<float>& out, size_t start, size_t stepSamples, int rate) {
    double phase = 0;
    const double length = static_cast<double>(stepSamples) / rate;
    for (size_t i = 0; i < stepSamples && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hz = 45 + 110 * std::exp(-t * 30);  // the pitch drop that makes the thump
        phase += kTwoPi * hz / rate;
        out[start + i] += static_cast<float>(0.9 * std::sin(phase) * std::exp(-t * 7) * Tail(t, length, 0.01));
    }
}

void AddHat(std::vector<float>& out, size_t start, size_t samples, int rate, double decay, float gain, Noise& noise) {
    float previous = 0;
    const double length = static_cast<double>(samples) / rate;
    for (size_t i = 0; i < samples && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float white = noise.Next();
        const float bright = white - previous;  // a first difference keeps only the hiss
        previous = white;
        out[start + i] += static_cast<float>(gain * bright * std::exp(-t * decay) * Tail(t, length, 0.003));
    }
}

void AddBass(std::vector<float>& out, size_t start, size_t samples, int rate, int midi) {
    const double hz = NoteHz(midi);
    const double length = static_cast<double>(samples) / rate;
    double phase = 0;
    float smooth = 0;
    for (size_t i = 0; i < samples && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        phase += hz / rate;
        const double saw = 2 * (phase - std::floor(phase)) - 1;
        smooth += 0.08f * (static_cast<float>(saw) - smooth);  // a gentle low-pass
        const double envelope = std::min(t / 0.005, 1.0) * std::exp(-t * 4) * Tail(t, length, 0.01);
        out[start + i] += static_cast<float>(0.35 * smooth * envelope);
    }
}

}  // namespace

std::vector<float> SynthesizeClubLoop(int sampleRate, float bpm, int bars) {
    const double beatSeconds = 60.0 / static_cast<double>(bpm);
    const int beats = bars * 4;
    const auto total = static_cast<size_t>(std::lround(beats * beatSeconds * sampleRate));
    std::vector<float> out(total, 0.0f);
    const auto at = [&](double beat) { return static_cast<size_t>(std::lround(beat * beatSeconds * sampleRate)); };
    const size_t sixteenth = at(0.25);
    Noise noise;
    // A minor: root, root, octave, fifth ... across two bars, then again.
    static constexpr int kBassLine[16] = {33, 33, 45, 33, 40, 33, 43, 45, 33, 33, 45, 33, 36, 38, 40, 43};
    for (int beat = 0; beat < beats; ++beat) {
        AddKick(out, at(beat), at(1) - 1, sampleRate);
        AddHat(out, at(beat + 0.5), sixteenth * 2, sampleRate, 18, 0.22f, noise);  // open, off-beat
        for (int s : {1, 3}) AddHat(out, at(beat + s * 0.25), sixteenth, sampleRate, 60, 0.12f, noise);
        for (int half = 0; half < 2; ++half) {
            const int note = kBassLine[(beat * 2 + half) % 16];
            AddBass(out, at(beat + half * 0.5), sixteenth * 2, sampleRate, note);
        }
    }
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    if (peak > 0.95f)
        for (float& s : out) s *= 0.95f / peak;
    return out;
}

}  // namespace bassline
