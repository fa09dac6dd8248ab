#include "engine/audio/crowd_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/audio/synth_kit.h"

namespace bassline {
namespace {

using namespace synth;

constexpr double kFoldSeconds = 0.3;  // what runs past the end is faded in over the start
constexpr double kLoudness = 0.2;     // RMS of the finished loop, as the effects
constexpr float kPeak = 0.8f;

// Fixed draws from the kit's noise: every run makes the same crowd.
class Dice {
public:
    explicit Dice(uint32_t seed) { noise_.state = seed ? seed : 1; }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * 0.5 * (1.0 + noise_.Next()); }
    bool Chance(double p) { return Uniform(0, 1) < p; }
    template <class T, size_t N>
    const T& Pick(const std::array<T, N>& from) {
        return from[std::min(N - 1, static_cast<size_t>(Uniform(0, static_cast<double>(N))))];
    }

private:
    Noise noise_;
};

// The three lowest resonances of the vocal tract for a vowel, a grown man's (Hz).
struct Vowel {
    double f1, f2, f3;
};
constexpr std::array<Vowel, 6> kVowels = {{
    {730, 1090, 2440},  // a
    {530, 1840, 2480},  // e
    {270, 2290, 3010},  // i
    {570, 840, 2410},   // o
    {300, 870, 2240},   // u
    {500, 1500, 2500},  // the neutral vowel
}};

struct Syllable {
    double start = 0, length = 0.15;
    Vowel vowel;
    double pitch = 120;
    double level = 1;
    bool hush = false;  // starts with a breathy consonant
};

// One person in the room: the pitch of the voice, where they stand, how far.
struct Talker {
    double pitch;     // Hz, the voice's resting pitch
    double formants;  // 1 for a man's vocal tract, about 1.17 for a woman's
    double pan;       // -1 left .. 1 right
    double distance;  // 0 close .. 1 across the room
    uint32_t seed;
};

// A spoken phrase: a run of syllables whose pitch falls towards its end, one or two stressed.
void AddPhrase(std::vector<Syllable>& out, Dice& dice, const Talker& talker, double& t) {
    const int count = static_cast<int>(dice.Uniform(4, 14));
    const double base = talker.pitch * dice.Uniform(0.94, 1.1);
    for (int k = 0; k < count; ++k) {
        Syllable s;
        s.start = t;
        s.length = dice.Uniform(0.11, 0.24);
        s.vowel = dice.Pick(kVowels);
        const bool stressed = dice.Chance(0.2);
        s.pitch = base * (1 - 0.14 * k / count) * (stressed ? 1.14 : 1.0);
        s.level = stressed ? 1.0 : dice.Uniform(0.5, 0.85);
        s.hush = dice.Chance(0.35);
        out.push_back(s);
        t += s.length + dice.Uniform(0, 0.035);
    }
}

// A laugh: short breathy "ha"s, high, each a little lower and softer than the one before.
void AddLaugh(std::vector<Syllable>& out, Dice& dice, const Talker& talker, double& t) {
    const int count = static_cast<int>(dice.Uniform(4, 8));
    const double top = talker.pitch * dice.Uniform(1.5, 1.9);
    for (int k = 0; k < count; ++k) {
        Syllable s;
        s.start = t;
        s.length = dice.Uniform(0.085, 0.12);
        s.vowel = kVowels[0];
        s.pitch = top * (1 - 0.05 * k);
        s.level = 1.0 - 0.08 * k;
        s.hush = true;
        out.push_back(s);
        t += s.length + dice.Uniform(0.04, 0.07);
    }
}

// What one person says over `seconds`: phrases, now and then a laugh, and pauses between them
// while the others in the group talk.
std::vector<Syllable> Conversation(const Talker& talker, double seconds) {
    Dice dice(talker.seed);
    std::vector<Syllable> said;
    double t = dice.Uniform(0, 1.5);
    while (t < seconds) {
        if (dice.Chance(0.1)) AddLaugh(said, dice, talker, t);
        else AddPhrase(said, dice, talker, t);
        t += dice.Uniform(0.35, 1.7);
    }
    return said;
}

// A voice: a buzz at the voice's pitch, softened as a throat softens it, through three resonant
// band-passes that glide from vowel to vowel, the breath of a consonant at some onsets.
void Speak(std::vector<float>& out, const Talker& talker, const std::vector<Syllable>& said, int rate) {
    Oscillator glottis(Wave::Saw);
    Filter f1, f2, f3, breath;
    Noise noise;
    noise.state = talker.seed * 2654435761u + 1;
    breath.Set(4200, 1.2, rate);
    Vowel now = said.empty() ? kVowels[5] : said.front().vowel;
    double pitch = said.empty() ? talker.pitch : said.front().pitch;
    double throat = 0;
    const double tilt = 1 - std::exp(-kTwoPi * 1100.0 / rate);
    const double glide = 1 - std::exp(-32.0 / (0.035 * rate));  // per update of 32 samples
    double k1 = 1, k2 = 1, k3 = 1;
    for (const Syllable& s : said) {
        const auto from = static_cast<size_t>(std::llround(s.start * rate));
        const auto count = static_cast<size_t>(std::llround(s.length * rate));
        for (size_t n = 0; n < count && from + n < out.size(); ++n) {
            const double t = static_cast<double>(n) / rate;
            if (n % 32 == 0) {
                now.f1 += (s.vowel.f1 * talker.formants - now.f1) * glide;
                now.f2 += (s.vowel.f2 * talker.formants - now.f2) * glide;
                now.f3 += (s.vowel.f3 * talker.formants - now.f3) * glide;
                pitch += (s.pitch - pitch) * glide;
                const double q1 = now.f1 / 90, q2 = now.f2 / 110, q3 = now.f3 / 170;
                f1.Set(now.f1, q1, rate);
                f2.Set(now.f2, q2, rate);
                f3.Set(now.f3, q3, rate);
                k1 = 1 / q1;  // a band-pass peaks at its Q: these bring each peak to 1
                k2 = 1 / q2;
                k3 = 1 / q3;
            }
            throat += tilt * (glottis.Next(pitch, rate) - throat);
            const auto buzz = static_cast<float>(throat);
            double voice = k1 * f1.Process(buzz).band + 1.1 * k2 * f2.Process(buzz).band + 0.7 * k3 * f3.Process(buzz).band;
            if (s.hush && t < 0.06) voice += 0.3 * breath.Process(noise.Next()).band * (1 - t / 0.06);
            out[from + n] += static_cast<float>(s.level * Edges(t, s.length, 0.025, 0.05) * voice);
        }
    }
}

// The murmur of the far side of the room: noise in the band of speech, its level wandering at
// the pace of syllables, too many voices at once to pick out one.
void Murmur(std::vector<float>& out, uint32_t seed, int rate) {
    Dice dice(seed);
    Noise noise;
    noise.state = seed * 747796405u + 3;
    Filter low, high;
    low.Set(650, 0.9, rate);
    high.Set(1700, 1.3, rate);
    double level = 0.5, target = 0.5;
    size_t next = 0;
    const double follow = 1 - std::exp(-1.0 / (0.03 * rate));
    for (size_t i = 0; i < out.size(); ++i) {
        if (i == next) {
            target = dice.Uniform(0.25, 1.0);
            next = i + static_cast<size_t>(dice.Uniform(0.08, 0.2) * rate);
        }
        level += (target - level) * follow;
        const float n = noise.Next();
        out[i] += static_cast<float>(level * (low.Process(n).band * 0.9 + high.Process(n).band * 0.5));
    }
}

// A glass set down or two touching: a few bright partials that die at once.
void Clink(std::vector<float>& left, std::vector<float>& right, double at, double pan, double gain, int rate) {
    const auto from = static_cast<size_t>(std::llround(at * rate));
    constexpr double kLength = 0.3;
    const auto count = static_cast<size_t>(kLength * rate);
    const double hz = 2300 + 600 * pan * pan;
    for (size_t n = 0; n < count && from + n < left.size(); ++n) {
        const double t = static_cast<double>(n) / rate;
        const double ring = std::sin(kTwoPi * hz * t) * std::exp(-t * 22) + 0.5 * std::sin(kTwoPi * hz * 2.71 * t) * std::exp(-t * 35) +
                            0.25 * std::sin(kTwoPi * hz * 4.1 * t) * std::exp(-t * 50);
        const double v = gain * ring * Edges(t, kLength, 0.0008, 0.02);
        left[from + n] += static_cast<float>(v * std::min(1.0, 1 - pan));
        right[from + n] += static_cast<float>(v * std::min(1.0, 1 + pan));
    }
}

// The room itself: a low rumble of air and feet under everything.
void Rumble(std::vector<float>& out, int rate) {
    Noise noise;
    noise.state = 0x2545f491u;
    Filter low;
    low.Set(90, 0.7, rate);
    for (float& s : out) s += 0.6f * low.Process(noise.Next()).low;
}

// Folds what ran past `frames` over the start, fading the one in as the other fades out, so the
// loop's end runs on into its start.
void Fold(std::vector<float>& mono, size_t frames) {
    const size_t fold = mono.size() - frames;
    for (size_t i = 0; i < fold; ++i) {
        const double w = static_cast<double>(i) / static_cast<double>(fold);
        mono[i] = static_cast<float>(mono[i] * std::sqrt(w) + mono[frames + i] * std::sqrt(1 - w));
    }
    mono.resize(frames);
}

// Nine people over the room, near and far, men and women, left to right.
constexpr std::array<Talker, 9> kTalkers = {{
    {118, 1.0, -0.65, 0.25, 11},  {205, 1.17, -0.45, 0.35, 23}, {132, 1.0, 0.55, 0.3, 37},
    {190, 1.17, 0.7, 0.5, 41},    {104, 1.0, 0.1, 0.7, 53},     {224, 1.17, -0.15, 0.6, 67},
    {142, 1.0, -0.85, 0.8, 71},   {178, 1.17, 0.35, 0.85, 83},  {126, 1.0, 0.9, 0.9, 97},
}};

}  // namespace

std::vector<float> SynthesizeCrowd(int sampleRate) {
    const auto frames = static_cast<size_t>(kCrowdSeconds * sampleRate);
    const size_t span = frames + static_cast<size_t>(kFoldSeconds * sampleRate);
    std::vector<float> dryLeft(span, 0.0f), dryRight(span, 0.0f), wetLeft(span, 0.0f), wetRight(span, 0.0f);
    std::vector<float> voice(span);
    const double seconds = static_cast<double>(span) / sampleRate;
    for (const Talker& talker : kTalkers) {
        std::fill(voice.begin(), voice.end(), 0.0f);
        Speak(voice, talker, Conversation(talker, seconds), sampleRate);
        // Far voices are quieter, duller and more of the room than of themselves.
        Filter air;
        air.Set(4200 - 2600 * talker.distance, 0.7, sampleRate);
        const double dry = 1 - 0.65 * talker.distance, wet = 0.35 + 0.5 * talker.distance;
        const double left = std::min(1.0, 1 - talker.pan), right = std::min(1.0, 1 + talker.pan);
        for (size_t i = 0; i < span; ++i) {
            const double v = air.Process(voice[i]).low;
            dryLeft[i] += static_cast<float>(v * dry * left);
            dryRight[i] += static_cast<float>(v * dry * right);
            wetLeft[i] += static_cast<float>(v * wet * (0.5 + 0.5 * left));
            wetRight[i] += static_cast<float>(v * wet * (0.5 + 0.5 * right));
        }
    }
    std::fill(voice.begin(), voice.end(), 0.0f);
    Murmur(voice, 5, sampleRate);
    for (size_t i = 0; i < span; ++i) {
        dryLeft[i] += 0.16f * voice[i];
        wetRight[i] += 0.3f * voice[i];
    }
    std::fill(voice.begin(), voice.end(), 0.0f);
    Murmur(voice, 9, sampleRate);
    for (size_t i = 0; i < span; ++i) {
        dryRight[i] += 0.16f * voice[i];
        wetLeft[i] += 0.3f * voice[i];
    }
    Dice glasses(131);
    for (int i = 0; i < 4; ++i) {
        const double at = glasses.Uniform(0.2, seconds - 0.5), pan = glasses.Uniform(-0.9, 0.9);
        Clink(dryLeft, dryRight, at, pan, glasses.Uniform(0.05, 0.09), sampleRate);
        Clink(wetLeft, wetRight, at, -pan, 0.05, sampleRate);
    }
    std::fill(voice.begin(), voice.end(), 0.0f);
    Rumble(voice, sampleRate);
    for (size_t i = 0; i < span; ++i) {
        dryLeft[i] += voice[i];
        dryRight[i] += voice[i];
    }
    for (std::vector<float>* side : {&dryLeft, &dryRight, &wetLeft, &wetRight}) Fold(*side, frames);

    std::vector<float> send(2 * frames), out(2 * frames);
    for (size_t i = 0; i < frames; ++i) {
        send[2 * i] = wetLeft[i];
        send[2 * i + 1] = wetRight[i];
    }
    Room room(sampleRate, 1.3, 1.4, 3500);
    const std::vector<float> answer = room.AnswerLoop(send);
    double energy = 0;
    float peak = 0;
    for (size_t i = 0; i < frames; ++i) {
        out[2 * i] = dryLeft[i] + 0.8f * answer[2 * i];
        out[2 * i + 1] = dryRight[i] + 0.8f * answer[2 * i + 1];
    }
    for (float s : out) {
        energy += static_cast<double>(s) * s;
        peak = std::max(peak, std::abs(s));
    }
    if (peak <= 0) return out;
    const double rms = std::sqrt(energy / static_cast<double>(out.size()));
    const auto scale = static_cast<float>(std::min(kLoudness / rms, static_cast<double>(kPeak / peak)));
    for (float& s : out) s *= scale;
    return out;
}

}  // namespace bassline
