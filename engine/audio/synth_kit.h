#pragma once
// Building blocks the clip generators share: fixed noise, band-limited oscillators, a filter,
// envelopes and a buffer that wraps, so a loop's tails run on into its start.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bassline::synth {

inline constexpr double kTwoPi = 6.283185307179586;

// Pitch of a MIDI note (69 = A4 = 440 Hz); fractions are cents.
double NoteHz(double midi);

// xorshift32 with a fixed start: every run makes the same clip.
struct Noise {
    uint32_t state = 0x9e3779b9u;
    float Next();  // -1 .. 1
};

enum class Wave { Sine, Triangle, Saw, Square, Pulse25 };

// A phase accumulator; the saw and pulse waves are corrected at their jumps (PolyBLEP), so high
// notes and sweeps do not fold back as whistles.
class Oscillator {
public:
    explicit Oscillator(Wave wave, double phase = 0) : wave_(wave), phase_(phase) {}
    // Inline: the generators call it for every sample of every note.
    float Next(double hz, int rate) {
        const double dt = std::min(hz / rate, 0.5);
        double value = 0;
        switch (wave_) {
            case Wave::Sine: value = std::sin(kTwoPi * phase_); break;
            case Wave::Triangle: value = 1 - 4 * std::abs(phase_ - 0.5); break;
            case Wave::Saw: value = Saw(phase_, dt); break;
            case Wave::Square: value = Saw(phase_, dt) - Saw(Wrap(phase_ + 0.5), dt); break;
            case Wave::Pulse25: value = 0.67 * (Saw(phase_, dt) - Saw(Wrap(phase_ + 0.25), dt)); break;  // -0.33 .. 1
        }
        phase_ = Wrap(phase_ + dt);
        return static_cast<float>(value);
    }

private:
    static double Wrap(double phase) { return phase >= 1 ? phase - std::floor(phase) : phase; }
    // The residual that smooths a unit step at phase 0 over one sample on either side.
    static double PolyBlep(double t, double dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1;
        }
        if (t > 1 - dt) {
            t = (t - 1) / dt;
            return t * t + t + t + 1;
        }
        return 0;
    }
    static double Saw(double phase, double dt) { return 2 * phase - 1 - PolyBlep(phase, dt); }

    Wave wave_;
    double phase_;
};

// Topology-preserving state-variable filter (two integrators): stable while its cutoff moves.
class Filter {
public:
    struct Out {
        float low, band, high;
    };
    void Set(double hz, double q, int rate);
    Out Process(float in) {
        const double v3 = in - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(in - k_ * v1 - v2)};
    }

private:
    double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
    double ic1_ = 0, ic2_ = 0;
};

// 0 at both ends of a sound `length` long: `attack` to rise, `release` to fall away at the end.
double Edges(double t, double length, double attack, double release);

// Exponential move from `from` to `to` over `length` seconds (a pitch sweep sounds even).
double Sweep(double from, double to, double t, double length);

// Samples written at an index past the end wrap to the start: the buffer is one turn of a loop.
class LoopBuffer {
public:
    explicit LoopBuffer(size_t samples) : data_(samples, 0.0f) {}
    void Add(size_t at, float value) { data_[at % data_.size()] += value; }
    // `gain` times `sound`, from `at` on, wrapping round the end.
    void Add(size_t at, const std::vector<float>& sound, float gain);
    size_t size() const { return data_.size(); }
    std::vector<float>& data() { return data_; }

private:
    std::vector<float> data_;
};

// Scales so the largest magnitude is `peak` (nothing happens to silence).
void NormalizePeak(std::vector<float>& samples, float peak);

// A steep low-pass (24 dB an octave) over interleaved samples of `channels` channels. A loop
// (`wraps`) is filtered twice round, keeping the second turn, so the join stays seamless.
void Lowpass(std::vector<float>& interleaved, int channels, double hz, int rate, bool wraps);

// Two LoopBuffers, left and right, written with a gain for each side and read out interleaved.
class StereoLoop {
public:
    explicit StereoLoop(size_t frames) : left_(frames), right_(frames) {}
    void Add(size_t at, const std::vector<float>& sound, float left, float right) {
        left_.Add(at, sound, left);
        right_.Add(at, sound, right);
    }
    size_t frames() const { return left_.size(); }
    LoopBuffer& left() { return left_; }
    LoopBuffer& right() { return right_; }
    // Adds `gain` times this loop into the interleaved stereo `out` (frames() frames).
    void MixInto(std::vector<float>& out, float gain);

private:
    LoopBuffer left_, right_;
};

// A small room: four delay lines feeding back through a Householder matrix, each with a gentle
// low-pass in its loop, so the tail darkens as it dies away. Left feeds two lines and right the
// other two; each side hears its own pair, so a centred sound comes back wide.
class Room {
public:
    // `seconds`: the time the tail takes to fall by 60 dB; `size` scales the delays (1: a club
    // of some twenty metres); `damping`: the low-pass in the loop, in Hz.
    Room(int rate, double seconds, double size = 1.0, double damping = 5000);
    void Process(float inLeft, float inRight, float& outLeft, float& outRight);
    // The room's answer to the interleaved stereo `send`, taken round the loop twice so the
    // tail of the end rings on into the start: the result joins without a seam.
    std::vector<float> AnswerLoop(const std::vector<float>& send);

private:
    static constexpr int kLines = 4;
    std::vector<float> lines_[kLines];
    size_t at_[kLines] = {};
    float feedback_[kLines] = {};
    float lowpassState_[kLines] = {};
    float lowpass_ = 0;
};

}  // namespace bassline::synth
