/*
 * Holds the math the clip generators call: pitch, noise, filter coefficients, envelopes, and
 * mixing into a loop.
 */
#include "engine/audio/synth_kit.h"

#include <algorithm>
#include <cmath>

namespace bassline::synth {

// Twelve notes double the frequency: 81 gives 440 * 2 = 880.
double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

float Noise::Next() {
    // From a nonzero start the state never reaches zero, a value these shifts could not leave.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(static_cast<double>(state) / 2147483648.0 - 1.0);
}

void Filter::Set(double hz, double q, int rate) {
    // The clamp keeps the cutoff below half the rate, where tan runs off to infinity.
    g_ = std::tan(kTwoPi / 2 * std::clamp(hz, 10.0, 0.45 * rate) / rate);
    k_ = 1 / std::max(q, 0.05);
    a1_ = 1 / (1 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

double Edges(double t, double length, double attack, double release) {
    if (t < 0 || t >= length) return 0;
    const double rise = attack > 0 ? std::min(t / attack, 1.0) : 1.0;
    const double fall = release > 0 ? std::min((length - t) / release, 1.0) : 1.0;
    return rise * fall;
}

double Sweep(double from, double to, double t, double length) {
    if (length <= 0 || from <= 0 || to <= 0) return to;
    const double x = std::clamp(t / length, 0.0, 1.0);
    // Halfway from 400 to 100 this gives 400 * 0.25^0.5 = 200, not 250.
    return from * std::pow(to / from, x);
}

void LoopBuffer::Add(size_t at, const std::vector<float>& sound, float gain) {
    const size_t n = data_.size();
    if (n == 0) return;
    at %= n;
    size_t done = 0;
    // A sound longer than the buffer goes round again and adds onto itself.
    while (done < sound.size()) {
        const size_t run = std::min(sound.size() - done, n - at);
        for (size_t i = 0; i < run; ++i) data_[at + i] += gain * sound[done + i];
        done += run;
        at = 0;
    }
}

void NormalizePeak(std::vector<float>& samples, float peak) {
    float largest = 0;
    for (float s : samples) largest = std::max(largest, std::abs(s));
    if (largest <= 0) return;
    const float scale = peak / largest;
    for (float& s : samples) s *= scale;
}

}  // namespace bassline::synth
