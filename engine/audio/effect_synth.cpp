#include "engine/audio/effect_synth.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/audio/synth_kit.h"

namespace bassline {
namespace {

using namespace synth;

// One oscillator note. Pitch and filter sweep over the note; `decay` is in e-folds per second.
struct Tone {
    double start = 0, length = 0.1;
    double hz = 440, hzEnd = 0;  // 0: a steady pitch
    bool linearSweep = false;    // a slowing tape rather than an even glide
    Wave wave = Wave::Sine;
    float gain = 0.5f;
    double attack = 0.003, decay = 0;
    double vibratoHz = 0, vibratoSemitones = 0;
    double tremoloHz = 0, tremoloDepth = 0;
    double lowpass = 0, lowpassEnd = 0;  // Hz; 0: no filter
};

// Filtered noise.
struct Hiss {
    enum Mode { Low, Band, High };
    double start = 0, length = 0.1;
    float gain = 0.3f;
    double attack = 0.002, decay = 0;
    double hz = 1000, hzEnd = 0, q = 1;
    Mode mode = Band;
    double tremoloHz = 0, tremoloDepth = 0;
};

constexpr double kRelease = 0.006;  // every part fades out this fast at its end: no clicks
constexpr double kLoudness = 0.2;   // the RMS every effect is brought to (about -14 dB), peak allowing

double Tremolo(double hz, double depth, double t) {
    return hz > 0 ? 1 - depth * 0.5 * (1 + std::sin(kTwoPi * hz * t - kTwoPi / 4)) : 1;
}

class Effect {
public:
    explicit Effect(int rate) : rate_(rate) {}

    Effect& operator<<(const Tone& tone) {
        Oscillator osc(tone.wave);
        Filter filter;
        ForEachSample(tone.start, tone.length, [&](size_t i, double t) {
            double hz = tone.hz;
            if (tone.hzEnd > 0)
                hz = tone.linearSweep ? tone.hz + (tone.hzEnd - tone.hz) * (t / tone.length)
                                      : Sweep(tone.hz, tone.hzEnd, t, tone.length);
            if (tone.vibratoHz > 0) hz *= std::pow(2.0, tone.vibratoSemitones * std::sin(kTwoPi * tone.vibratoHz * t) / 12);
            float value = osc.Next(hz, rate_);
            if (tone.lowpass > 0) {
                if (i % 16 == 0) {
                    const double cutoff = tone.lowpassEnd > 0 ? Sweep(tone.lowpass, tone.lowpassEnd, t, tone.length) : tone.lowpass;
                    filter.Set(cutoff, 0.8, rate_);
                }
                value = filter.Process(value).low;
            }
            const double env = std::exp(-tone.decay * t) * Edges(t, tone.length, tone.attack, kRelease) *
                               Tremolo(tone.tremoloHz, tone.tremoloDepth, t);
            out_[i] += static_cast<float>(tone.gain * value * env);
        });
        return *this;
    }

    Effect& operator<<(const Hiss& hiss) {
        Filter filter;
        ForEachSample(hiss.start, hiss.length, [&](size_t i, double t) {
            if (i % 16 == 0) filter.Set(hiss.hzEnd > 0 ? Sweep(hiss.hz, hiss.hzEnd, t, hiss.length) : hiss.hz, hiss.q, rate_);
            const Filter::Out f = filter.Process(noise_.Next());
            const float value = hiss.mode == Hiss::Low ? f.low : hiss.mode == Hiss::High ? f.high : f.band;
            const double env = std::exp(-hiss.decay * t) * Edges(t, hiss.length, hiss.attack, kRelease) *
                               Tremolo(hiss.tremoloHz, hiss.tremoloDepth, t);
            out_[i] += static_cast<float>(hiss.gain * value * env);
        });
        return *this;
    }

    // Evens out the effects' loudness: each is brought to the same RMS, or as near as its peak
    // allows. A pure whistle is far louder than a noisy whoosh of the same peak.
    std::vector<float> Take(float peak) {
        double energy = 0;
        float largest = 0;
        for (float s : out_) {
            energy += static_cast<double>(s) * s;
            largest = std::max(largest, std::abs(s));
        }
        if (largest <= 0) return std::move(out_);
        const double rms = std::sqrt(energy / static_cast<double>(out_.size()));
        const auto scale = static_cast<float>(std::min(static_cast<double>(peak / largest), kLoudness / rms));
        for (float& s : out_) s *= scale;
        return std::move(out_);
    }

private:
    template <class F>
    void ForEachSample(double start, double length, F&& f) {
        const auto first = static_cast<size_t>(std::llround(start * rate_));
        const auto count = static_cast<size_t>(std::llround(length * rate_));
        if (out_.size() < first + count) out_.resize(first + count, 0.0f);
        for (size_t n = 0; n < count; ++n) f(first + n, static_cast<double>(n) / rate_);
    }

    int rate_;
    Noise noise_;
    std::vector<float> out_;
};

// A quick rising plop with a tap on top: one more item on the tray.
std::vector<float> ItemStacked(int rate) {
    return (Effect(rate) << Tone{.length = 0.09, .hz = 520, .hzEnd = 900, .gain = 0.7f, .attack = 0.002, .decay = 30}
                         << Tone{.length = 0.05, .hz = 1040, .hzEnd = 1800, .wave = Wave::Triangle, .gain = 0.2f, .decay = 50}
                         << Hiss{.length = 0.012, .gain = 0.25f, .decay = 200, .hz = 3500, .q = 1.5})
        .Take(0.7f);
}

// The two-note coin blip, the second note a fourth higher and ringing.
std::vector<float> MoneyCollected(int rate) {
    return (Effect(rate) << Tone{.length = 0.075, .hz = 988, .wave = Wave::Square, .gain = 0.35f, .decay = 4, .lowpass = 5000}
                         << Tone{.start = 0.075, .length = 0.26, .hz = 1319, .wave = Wave::Square, .gain = 0.35f,
                                 .decay = 9, .lowpass = 5000})
        .Take(0.7f);
}

// A till: the drawer's knock and rattle, then a bright bell.
std::vector<float> Purchase(int rate) {
    Effect e(rate);
    e << Hiss{.length = 0.05, .gain = 0.5f, .decay = 60, .hz = 2200, .q = 0.9}
      << Tone{.length = 0.06, .hz = 180, .hzEnd = 90, .gain = 0.5f, .decay = 40};
    for (const auto& [hz, gain, decay] : {std::tuple{2093.0, 0.35f, 7.0}, {2637.0, 0.3f, 8.0}, {5230.0, 0.1f, 14.0}})
        e << Tone{.start = 0.05, .length = 0.5, .hz = hz, .gain = gain, .decay = decay};
    return e.Take(0.8f);
}

// A bright major arpeggio climbing an octave, the top note shimmering.
std::vector<float> Unlock(int rate) {
    Effect e(rate);
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const double start = i * 0.07;
        const bool top = i == 3;
        e << Tone{.start = start, .length = (top ? 0.85 : 0.5) - start, .hz = NoteHz(notes[i]), .wave = Wave::Triangle,
                  .gain = 0.35f, .decay = top ? 3.5 : 5, .vibratoHz = top ? 6.0 : 0.0, .vibratoSemitones = 0.15};
        e << Tone{.start = start, .length = 0.3, .hz = NoteHz(notes[i] + 12), .gain = 0.1f, .decay = 8};
    }
    return e.Take(0.8f);
}

// A rising zap that lands on a two-note chime.
std::vector<float> Upgrade(int rate) {
    Effect e(rate);
    e << Tone{.length = 0.28, .hz = 330, .hzEnd = 990, .wave = Wave::Pulse25, .gain = 0.3f, .vibratoHz = 14,
              .vibratoSemitones = 0.4, .lowpass = 3000};
    for (const auto& [hz, wave, gain] : {std::tuple{784.0, Wave::Triangle, 0.35f}, {1175.0, Wave::Sine, 0.25f}, {1568.0, Wave::Sine, 0.1f}})
        e << Tone{.start = 0.26, .length = 0.45, .hz = hz, .wave = wave, .gain = gain, .decay = 5};
    return e.Take(0.8f);
}

// Two glasses clinking, the second a little higher: a drink handed over.
std::vector<float> OrderServed(int rate) {
    Effect e(rate);
    for (const auto& [start, hz] : {std::pair{0.0, 1319.0}, {0.1, 1568.0}}) {
        e << Tone{.start = start, .length = 0.35, .hz = hz, .gain = 0.35f, .attack = 0.001, .decay = 14}
          << Tone{.start = start, .length = 0.2, .hz = hz * 2.76, .gain = 0.12f, .attack = 0.001, .decay = 25}
          << Hiss{.start = start, .length = 0.008, .gain = 0.15f, .decay = 300, .hz = 5000, .q = 2};
    }
    return e.Take(0.8f);
}

// A sad falling wah-wah, the last note sagging.
std::vector<float> CustomerUnhappy(int rate) {
    return (Effect(rate) << Tone{.length = 0.2, .hz = 392, .wave = Wave::Saw, .gain = 0.3f, .attack = 0.01, .decay = 2,
                                 .lowpass = 400, .lowpassEnd = 1400}
                         << Tone{.start = 0.2, .length = 0.42, .hz = 370, .hzEnd = 294, .wave = Wave::Saw, .gain = 0.3f,
                                 .attack = 0.01, .decay = 3, .vibratoHz = 5, .vibratoSemitones = 0.3, .lowpass = 400,
                                 .lowpassEnd = 1200})
        .Take(0.8f);
}

// A low gurgling retch that ends in a splat.
std::vector<float> Vomit(int rate) {
    return (Effect(rate) << Tone{.length = 0.55, .hz = 160, .hzEnd = 60, .wave = Wave::Saw, .gain = 0.45f, .attack = 0.02,
                                 .decay = 1.5, .tremoloHz = 22, .tremoloDepth = 0.8, .lowpass = 700}
                         << Hiss{.length = 0.55, .gain = 0.35f, .attack = 0.02, .decay = 2, .hz = 600, .hzEnd = 250,
                                 .q = 1.5, .tremoloHz = 17, .tremoloDepth = 0.7}
                         << Hiss{.start = 0.5, .length = 0.2, .gain = 0.45f, .decay = 25, .hz = 1200, .q = 0.7, .mode = Hiss::Low})
        .Take(0.8f);
}

// A referee's trilled whistle, two blasts.
std::vector<float> TroublemakerCaught(int rate) {
    Effect e(rate);
    for (const auto& [start, length] : {std::pair{0.0, 0.14}, {0.2, 0.28}}) {
        e << Tone{.start = start, .length = length, .hz = 1900, .gain = 0.4f, .attack = 0.01, .vibratoHz = 30,
                  .vibratoSemitones = 0.6}
          << Hiss{.start = start, .length = length, .gain = 0.08f, .attack = 0.01, .hz = 1900, .q = 4};
    }
    return e.Take(0.8f);
}

// A whoosh out of the door and the thud of landing outside.
std::vector<float> TroublemakerThrownOut(int rate) {
    return (Effect(rate) << Hiss{.length = 0.38, .gain = 0.55f, .attack = 0.15, .decay = 4, .hz = 3000, .hzEnd = 300, .q = 2.5}
                         << Tone{.start = 0.34, .length = 0.25, .hz = 130, .hzEnd = 45, .gain = 0.8f, .attack = 0.001, .decay = 12}
                         << Hiss{.start = 0.34, .length = 0.05, .gain = 0.3f, .attack = 0.001, .decay = 60, .hz = 400,
                                 .mode = Hiss::Low})
        .Take(0.8f);
}

// An A minor chord slowing to a halt, as a record does when the turntable is switched off.
std::vector<float> MusicRunOut(int rate) {
    Effect e(rate);
    for (double note : {57.0, 60.0, 64.0, 69.0}) {
        const double hz = NoteHz(note);
        e << Tone{.length = 1.0, .hz = hz, .hzEnd = hz * 0.12, .linearSweep = true, .wave = Wave::Saw, .gain = 0.18f,
                  .decay = 1.2, .lowpass = 2000, .lowpassEnd = 300};
    }
    return e.Take(0.8f);
}

// "Uh-oh": two soft notes falling a minor third, the second wavering, over a low hum. It asks
// for the music back without the sting of a customer leaving.
std::vector<float> NoMusicWarning(int rate) {
    Effect e(rate);
    for (const auto& [start, length, note] : {std::tuple{0.0, 0.2, 76.0}, {0.2, 0.42, 73.0}}) {
        const double hz = NoteHz(note);
        e << Tone{.start = start, .length = length, .hz = hz, .wave = Wave::Triangle, .gain = 0.4f, .attack = 0.012,
                  .decay = 3.5, .vibratoHz = start > 0 ? 5.5 : 0.0, .vibratoSemitones = 0.25}
          << Tone{.start = start, .length = length, .hz = hz / 2, .gain = 0.25f, .attack = 0.02, .decay = 3}
          << Tone{.start = start, .length = length * 0.7, .hz = hz * 2, .gain = 0.07f, .attack = 0.012, .decay = 7};
    }
    return e.Take(0.8f);
}

// The logo: a deep bass note dropping an octave under a bright minor chord that opens up and
// fades, the club's name in sound. Under a second, so it ends before the logo does.
std::vector<float> LogoSting(int rate) {
    Effect e(rate);
    e << Tone{.length = 0.9, .hz = 110, .hzEnd = 55, .gain = 0.3f, .attack = 0.004, .decay = 3.2}
      << Tone{.length = 0.9, .hz = 220, .hzEnd = 110, .wave = Wave::Saw, .gain = 0.18f, .attack = 0.004, .decay = 4,
              .lowpass = 1400, .lowpassEnd = 300}
      << Hiss{.length = 0.05, .gain = 0.25f, .decay = 60, .hz = 5000, .q = 0.8};
    for (double note : {69.0, 72.0, 76.0, 83.0}) {
        const double hz = NoteHz(note);
        e << Tone{.start = 0.04, .length = 0.86, .hz = hz * 1.003, .wave = Wave::Saw, .gain = 0.1f, .attack = 0.02,
                  .decay = 2.5, .lowpass = 900, .lowpassEnd = 6000}
          << Tone{.start = 0.04, .length = 0.86, .hz = hz * 0.997, .wave = Wave::Saw, .gain = 0.1f, .attack = 0.02,
                  .decay = 2.5, .lowpass = 900, .lowpassEnd = 6000};
    }
    e << Tone{.start = 0.12, .length = 0.78, .hz = NoteHz(93), .gain = 0.08f, .attack = 0.05, .decay = 3, .tremoloHz = 9,
              .tremoloDepth = 0.6};
    return e.Take(0.8f);
}

}  // namespace

std::vector<float> SynthesizeEffect(ClipGenerator effect, int sampleRate) {
    switch (effect) {
        case ClipGenerator::ItemStacked: return ItemStacked(sampleRate);
        case ClipGenerator::MoneyCollected: return MoneyCollected(sampleRate);
        case ClipGenerator::Purchase: return Purchase(sampleRate);
        case ClipGenerator::Unlock: return Unlock(sampleRate);
        case ClipGenerator::Upgrade: return Upgrade(sampleRate);
        case ClipGenerator::OrderServed: return OrderServed(sampleRate);
        case ClipGenerator::CustomerUnhappy: return CustomerUnhappy(sampleRate);
        case ClipGenerator::Vomit: return Vomit(sampleRate);
        case ClipGenerator::TroublemakerCaught: return TroublemakerCaught(sampleRate);
        case ClipGenerator::TroublemakerThrownOut: return TroublemakerThrownOut(sampleRate);
        case ClipGenerator::MusicRunOut: return MusicRunOut(sampleRate);
        case ClipGenerator::NoMusicWarning: return NoMusicWarning(sampleRate);
        case ClipGenerator::LogoSting: return LogoSting(sampleRate);
        case ClipGenerator::Silence:
        case ClipGenerator::ClubLoop:
        case ClipGenerator::Crowd: break;
    }
    return {};
}

}  // namespace bassline
