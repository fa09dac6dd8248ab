/*
 * Arithmetic for making clips sample by sample: pitch, noise, envelopes and sweeps give the raw
 * values, Filter and Lowpass shape them, and LoopBuffer and StereoLoop gather them into a loop.
 * Lowpass and Room::AnswerLoop both go round a loop twice and keep the second turn, when their
 * state already holds the end of the loop. Filter and Room carry that state from call to call, so
 * samples must reach them in playing order.
 */
#include "engine/audio/synth_kit.h"

#include <algorithm>
#include <cmath>

namespace bassline::synth {

double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// The state must not be zero: the shifts would leave it zero and each call would return -1.
float Noise::Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(static_cast<double>(state) / 2147483648.0 - 1.0);
}

void Filter::Set(double hz, double q, int rate) {
    // The clamp stops short of half the sample rate, where the tangent has its pole. Only the
    // coefficients change here; the integrators keep their state, so the cutoff can move in
    // mid-sound.
    g_ = std::tan(kTwoPi / 2 * std::clamp(hz, 10.0, 0.45 * rate) / rate);
    k_ = 1 / std::max(q, 0.05);
    a1_ = 1 / (1 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

double Edges(double t, double length, double attack, double release) {
    if (t < 0 || t >= length) return 0;
    // An attack or release of zero means no ramp. With length 1 and release 0.2, t = 0.9 gives 0.1
    // / 0.2 = 0.5.
    const double rise = attack > 0 ? std::min(t / attack, 1.0) : 1.0;
    const double fall = release > 0 ? std::min((length - t) / release, 1.0) : 1.0;
    return rise * fall;
}

double Sweep(double from, double to, double t, double length) {
    // The power needs a positive ratio and a real length; otherwise the sweep is already at its
    // end. From 400 to 100, halfway gives 400 * 0.25^0.5 = 200.
    if (length <= 0 || from <= 0 || to <= 0) return to;
    const double x = std::clamp(t / length, 0.0, 1.0);
    return from * std::pow(to / from, x);
}

void LoopBuffer::Add(size_t at, const std::vector<float>& sound, float gain) {
    const size_t n = data_.size();
    if (n == 0) return;
    at %= n;
    size_t done = 0;
    while (done < sound.size()) {
        // Copies in runs up to the buffer's end. With n = 10 and at = 7, 15 samples go in as runs
        // of 3, 10 and 2.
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

void Lowpass(std::vector<float>& interleaved, int channels, double hz, int rate, bool wraps) {
    const auto stride = static_cast<size_t>(std::max(channels, 1));
    const size_t frames = interleaved.size() / stride;
    for (size_t c = 0; c < stride; ++c) {
        Filter first, second;  // two Butterworth pairs make the fourth-order slope
        first.Set(hz, 0.541, rate);
        second.Set(hz, 1.307, rate);
        // Pass 0 only warms the filters and writes nothing, so pass 1 still reads the unfiltered
        // input.
        for (int pass = wraps ? 0 : 1; pass < 2; ++pass)
            for (size_t i = 0; i < frames; ++i) {
                const float out = second.Process(first.Process(interleaved[i * stride + c]).low).low;
                if (pass == 1) interleaved[i * stride + c] = out;
            }
    }
}

void StereoLoop::MixInto(std::vector<float>& out, float gain) {
    const std::vector<float>& l = left_.data();
    const std::vector<float>& r = right_.data();
    for (size_t i = 0; i < l.size() && 2 * i + 1 < out.size(); ++i) {
        out[2 * i] += gain * l[i];
        out[2 * i + 1] += gain * r[i];
    }
}

Room::Room(int rate, double seconds, double size, double damping) {
    // Mutually prime lengths of 27 to 52 ms: the echoes never line up into a flutter.
    static constexpr double kDelays[kLines] = {0.0266, 0.0345, 0.0426, 0.0517};
    for (int i = 0; i < kLines; ++i) {
        const auto length = static_cast<size_t>(std::max(1.0, std::round(kDelays[i] * size * rate)));
        lines_[i].assign(length, 0.0f);
        // Each pass round a line loses its share of the 60 dB over `seconds`.
        feedback_[i] = static_cast<float>(std::pow(10.0, -3.0 * static_cast<double>(length) / (std::max(seconds, 0.05) * rate)));
    }
    lowpass_ = static_cast<float>(1 - std::exp(-kTwoPi * damping / rate));
}

void Room::Process(float inLeft, float inRight, float& outLeft, float& outRight) {
    float out[kLines];
    // All four lines are read before one is written, since the mix below needs the whole set.
    for (int i = 0; i < kLines; ++i) {
        const float delayed = lines_[i][at_[i]];
        lowpassState_[i] += lowpass_ * (delayed - lowpassState_[i]);
        out[i] = lowpassState_[i];
    }
    const float half = 0.5f * (out[0] + out[1] + out[2] + out[3]);  // Householder: x - 2/N * sum
    const float in[kLines] = {inLeft, inRight, inLeft, inRight};
    for (int i = 0; i < kLines; ++i) {
        // The mix keeps the energy, so the decay comes from feedback_ and the low-pass. The slot
        // just read is overwritten, which makes the delay equal to the line's length.
        lines_[i][at_[i]] = in[i] + feedback_[i] * (out[i] - half);
        if (++at_[i] == lines_[i].size()) at_[i] = 0;
    }
    outLeft = 0.5f * (out[0] - out[2]);
    outRight = 0.5f * (out[1] - out[3]);
}

std::vector<float> Room::AnswerLoop(const std::vector<float>& send) {
    const size_t frames = send.size() / 2;
    std::vector<float> wet(send.size(), 0.0f);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < frames; ++i) Process(send[2 * i], send[2 * i + 1], wet[2 * i], wet[2 * i + 1]);
    return wet;
}

}  // namespace bassline::synth
