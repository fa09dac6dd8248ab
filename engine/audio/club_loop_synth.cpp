#include "engine/audio/club_loop_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string_view>

#include "engine/audio/synth_kit.h"

namespace bassline {
namespace {

using namespace synth;

// Steps are sixteenths. In a line, a digit or letter starts a note, '-' holds it one more step,
// '.' rests.
constexpr int kStepsPerBar = 16;

constexpr std::array<float, 5> kTempos = {120, 122, 124, 126, 128};
// Tonics of the keys, low in the bass octave (A1 .. G2).
constexpr std::array<int, 6> kKeys = {33, 36, 38, 40, 41, 43};
constexpr std::array<std::string_view, 12> kNoteNames = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B"};

// Chords as natural-minor scale degrees (0 = i, 2 = III, 3 = iv, 4 = v, 5 = VI, 6 = VII), a bar each.
constexpr std::array<std::array<int, kProgressionBars>, 8> kProgressions = {{
    {0, 5, 2, 6},  // i VI III VII
    {0, 6, 5, 6},  // i VII VI VII
    {0, 3, 6, 2},  // i iv VII III
    {0, 5, 3, 4},  // i VI iv v
    {5, 6, 0, 0},  // VI VII i i
    {0, 4, 5, 3},  // i v VI iv
    {0, 2, 6, 5},  // i III VII VI
    {3, 5, 0, 6},  // iv VI i VII
}};

// One bar: '0' the chord's root, '8' its octave, '5' its fifth.
constexpr std::array<std::string_view, 6> kBassLines = {
    "..0...0...0...0.",  // off-beat
    "0.8.0.8.0.8.0.8.",  // octave eighths
    "..0-..0-..0-..5-",  // held off-beats
    "0..0..0.0..0.5..",  // syncopated
    "0-------5---8---",  // long notes
    "..08..08..08..58",  // off-beat octave pairs
};

// Two bars: each digit is a number of scale steps above the bar's chord root (0, 2, 4 are the
// chord's own notes), so the motif follows the harmony and stays in key.
constexpr std::array<std::string_view, 8> kMotifs = {
    "4-..2...0-..2.4.4-..2...0---....",
    "..4...4...4.2.0...4...4...7-....",
    "0.0.2.0..4.2.0..0.0.2.0..7.4.2..",
    "7-------4-------5-----4-2-------",
    "2.4.7.4.........2.4.8.7-4-......",
    ".4..4..4.4..4....2..2..2.2..4-..",
    "9.7.4.2.0-..4...7.4.2.0.2---....",
    "0..2..4.7-..4.2.0..2..4.2-...0..",
};

struct Groove {
    std::string_view kick, clap, closedHat, openHat;
};
constexpr std::array<Groove, 5> kGrooves = {{
    {"x...x...x...x...", "....x.......x...", "xx.xxx.xxx.xxx.x", "..x...x...x...x."},
    {"x...x...x...x...", "....x.......x...", "................", "..x...x...x...x."},
    {"x...x...x...x...", "....x.......x..x", ".x.x.x.x.x.x.x.x", "..x...x...x...x."},
    {"x...x...x...x...", "....x..x....x...", "xxxxxxxxxxxxxxxx", "................"},
    {"x...x...x...x.x.", "............x...", "...x...x...x...x", "..x...x...x...x."},
}};

constexpr bool AllOfLength(auto lines, size_t length) {
    for (std::string_view line : lines)
        if (line.size() != length) return false;
    return true;
}
static_assert(AllOfLength(kBassLines, kStepsPerBar));
static_assert(AllOfLength(kMotifs, 2 * kStepsPerBar));
static_assert([] {
    for (const Groove& g : kGrooves)
        if (!AllOfLength(std::array{g.kick, g.clap, g.closedHat, g.openHat}, kStepsPerBar)) return false;
    return true;
}());

// Mixed-radix digits of a pattern number, the lead motif lowest.
constexpr int64_t kMotifRadix = kMotifs.size(), kProgressionRadix = kProgressions.size(), kBassRadix = kBassLines.size(),
                  kGrooveRadix = kGrooves.size(), kKeyRadix = kKeys.size(), kTempoRadix = kTempos.size(), kLeadRadix = 3;
constexpr int64_t kPatternCount =
    kMotifRadix * kProgressionRadix * kBassRadix * kGrooveRadix * kKeyRadix * kTempoRadix * kLeadRadix;
// Record i plays pattern (i * kStride + kFirst) mod kPatternCount. The stride shares no factor
// with the count, so the map is one-to-one, and it is odd against every radix, so neighbours
// never share a motif. kFirst makes record 0 the club's signature loop: 124 bpm in A minor.
constexpr int64_t kStride = 7919;
constexpr int64_t kFirst = 2 * (kMotifRadix * kProgressionRadix * kBassRadix * kGrooveRadix * kKeyRadix);
static_assert(std::gcd(kStride, kPatternCount) == 1);
static_assert(kStride % kMotifRadix != 0);

constexpr int kMinorScale[7] = {0, 2, 3, 5, 7, 8, 10};

int ScaleNote(int tonic, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    return tonic + 12 * octave + kMinorScale[degree - 7 * octave];
}

// Chords on v, VI and VII sit below the tonic rather than above it: the parts move by small steps.
int NearDegree(int degree) { return degree >= 4 ? degree - 7 : degree; }

struct Note {
    int step;
    int steps;
    char token;
};

std::vector<Note> NotesOf(std::string_view line) {
    std::vector<Note> notes;
    for (int i = 0; i < static_cast<int>(line.size()); ++i) {
        const char c = line[static_cast<size_t>(i)];
        if (c == '.' || c == '-') continue;
        int steps = 1;
        while (i + steps < static_cast<int>(line.size()) && line[static_cast<size_t>(i + steps)] == '-') ++steps;
        notes.push_back({i, steps, c});
    }
    return notes;
}

struct Clock {
    int rate;
    double beatSeconds;
    double BeatSamples(double beat) const { return beat * beatSeconds * rate; }
    size_t At(double beat) const { return static_cast<size_t>(std::llround(BeatSamples(beat))); }
    double StepSeconds() const { return beatSeconds / 4; }
};

// Each sound is made once and copied to every step that plays it, as a drum machine plays its
// samples: a loop of a few hundred notes costs a few dozen renders.
using Sound = std::vector<float>;

template <class F>
Sound Render(double length, int rate, F&& sample) {
    Sound out(static_cast<size_t>(length * rate));
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(sample(i, static_cast<double>(i) / rate));
    return out;
}

Sound Kick(double length, int rate) {
    double phase = 0;
    return Render(length, rate, [&](size_t, double t) {
        phase += (48 + 110 * std::exp(-t * 32)) / rate;  // the falling pitch is the thump
        const double body = std::tanh(1.5 * std::sin(kTwoPi * phase)) / std::tanh(1.5);
        return body * std::exp(-t * 6.5) * Edges(t, length, 0.0005, 0.01);
    });
}

Sound Clap(int rate, Noise& noise) {
    constexpr double kLength = 0.25;
    Filter filter;
    filter.Set(1500, 1.2, rate);
    return Render(kLength, rate, [&](size_t, double t) {
        // Three hands a few milliseconds apart, then the room.
        double env = 0;
        for (double hit : {0.0, 0.009, 0.018})
            if (t >= hit) env = std::max(env, std::exp(-(t - hit) * 180));
        if (t >= 0.018) env = std::max(env, 0.5 * std::exp(-(t - 0.018) * 22));
        return filter.Process(noise.Next()).band * env * Edges(t, kLength, 0.0005, 0.02);
    });
}

Sound Hat(double length, double decay, int rate, Noise& noise) {
    Filter filter;
    filter.Set(7500, 0.8, rate);
    return Render(length, rate, [&](size_t, double t) {
        return filter.Process(noise.Next()).high * std::exp(-t * decay) * Edges(t, length, 0.0005, 0.01);
    });
}

Sound Bass(double length, int rate, int midi) {
    const double hz = NoteHz(midi);
    Oscillator saw(Wave::Saw), sub(Wave::Sine);
    Filter filter;
    return Render(length, rate, [&](size_t i, double t) {
        if (i % 32 == 0) filter.Set(260 + 1100 * std::exp(-t * 14), 1.1, rate);
        const float body = filter.Process(saw.Next(hz, rate)).low;
        return std::exp(-t * 1.5) * Edges(t, length, 0.003, 0.015) * (0.8 * body + 0.5 * sub.Next(hz, rate));
    });
}

// One voice of a pad note: a saw a few cents off the note. The pad plays two, one each side, a
// little apart in pitch: they beat slowly against each other, its warmth and its width.
Sound PadVoice(double length, int rate, int midi, double cents, double phase) {
    const double hz = NoteHz(midi + cents / 100);
    Oscillator saw(Wave::Saw, phase);
    Filter filter;
    filter.Set(1100, 0.7, rate);
    return Render(length, rate, [&](size_t, double t) {
        return filter.Process(saw.Next(hz, rate)).low * Edges(t, length, 0.08, 0.25);
    });
}

Sound Lead(double held, int rate, int midi, LeadSound sound) {
    const double hz = NoteHz(midi);
    const double length = held + 0.15;  // rings a little past its steps
    Oscillator saw(Wave::Saw), pulse(Wave::Pulse25);
    Filter filter;
    if (sound == LeadSound::Square) filter.Set(2600, 0.8, rate);
    double carrier = 0, modulator = 0;
    return Render(length, rate, [&](size_t i, double t) {
        double value = 0;
        switch (sound) {
            case LeadSound::Pluck:
                if (i % 16 == 0) filter.Set(600 + 3800 * std::exp(-t * 16), 1.4, rate);
                value = filter.Process(saw.Next(hz, rate)).low * std::exp(-t * 5);
                break;
            case LeadSound::Square: {
                const double vibrato = t > 0.12 ? 0.15 * std::sin(kTwoPi * 5.5 * t) : 0;
                value = 0.7 * filter.Process(pulse.Next(hz * std::pow(2.0, vibrato / 12), rate)).low * std::exp(-t * 3);
                break;
            }
            case LeadSound::Bell: {
                // Two-operator FM: the bright strike fades into a pure tone.
                modulator += 2 * hz / rate;
                carrier += hz / rate;
                const double index = 2.2 * std::exp(-t * 7);
                value = std::sin(kTwoPi * carrier + index * std::sin(kTwoPi * modulator)) * std::exp(-t * 4);
                break;
            }
        }
        return value * Edges(t, length, 0.002, 0.04);
    });
}

// Sounds by what tells them apart, made on first use.
template <class Key>
class SoundCache {
public:
    template <class Make>
    const Sound& Get(const Key& key, Make&& make) {
        for (const auto& [k, sound] : sounds_)
            if (k == key) return sound;
        sounds_.emplace_back(key, make());
        return sounds_.back().second;
    }

private:
    std::vector<std::pair<Key, Sound>> sounds_;
};

// Lowers the pad after each kick and lets it swell back: the pump of club music.
void DuckUnderKick(std::vector<float>& pad, const Clock& clock) {
    const double beatSamples = clock.BeatSamples(1);
    std::vector<float> curve(static_cast<size_t>(std::ceil(beatSamples)) + 1);
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i] = static_cast<float>(1 - 0.6 * std::exp(-static_cast<double>(i) / clock.rate * 9));
    for (size_t beat = 0;; ++beat) {
        const size_t first = clock.At(static_cast<double>(beat));
        if (first >= pad.size()) break;
        const size_t end = std::min(pad.size(), clock.At(static_cast<double>(beat + 1)));
        for (size_t i = first; i < end; ++i) pad[i] *= curve[std::min(i - first, curve.size() - 1)];
    }
}

// A dotted-eighth echo that bounces from side to side, taken round the loop so its repeats carry
// over the join: the dry line in the middle, the first repeat mostly left, the second right.
void AddEcho(std::vector<float>& out, const std::vector<float>& dry, size_t delay) {
    const size_t n = dry.size();
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] += dry[i];
        out[2 * i + 1] += dry[i];
    }
    struct Repeat {
        size_t times;
        float left, right;
    };
    for (const Repeat& r : {Repeat{1, 0.38f, 0.05f}, {2, 0.03f, 0.16f}}) {
        const size_t shift = (r.times * delay) % n;
        for (size_t i = 0; i < n; ++i) {
            const size_t from = i >= shift ? i - shift : i + n - shift;
            out[2 * i] += r.left * dry[from];
            out[2 * i + 1] += r.right * dry[from];
        }
    }
}

}  // namespace

std::string ClubLoopPattern::Describe() const {
    static constexpr std::array<std::string_view, 3> kLeads = {"pluck", "square", "bell"};
    const auto note = static_cast<size_t>(((key % 12) + 12) % 12);
    return std::to_string(static_cast<int>(bpm)) + " bpm, " + std::string(kNoteNames[note]) + " minor, chords " +
           std::to_string(progression) + ", bass " + std::to_string(bassLine) + ", motif " + std::to_string(motif) +
           ", drums " + std::to_string(groove) + ", " + std::string(kLeads[static_cast<size_t>(lead)]);
}

ClubLoopPattern ClubLoopForRecord(int32_t record) {
    int64_t k = (static_cast<int64_t>(record) * kStride + kFirst) % kPatternCount;
    if (k < 0) k += kPatternCount;
    const auto digit = [&k](int64_t radix) {
        const auto d = static_cast<int>(k % radix);
        k /= radix;
        return d;
    };
    ClubLoopPattern p;
    p.motif = digit(kMotifRadix);
    p.progression = digit(kProgressionRadix);
    p.bassLine = digit(kBassRadix);
    p.groove = digit(kGrooveRadix);
    p.key = kKeys[static_cast<size_t>(digit(kKeyRadix))];
    p.bpm = kTempos[static_cast<size_t>(digit(kTempoRadix))];
    p.lead = static_cast<LeadSound>(digit(kLeadRadix));
    return p;
}

std::vector<float> SynthesizeClubLoop(int sampleRate, const ClubLoopPattern& pattern, int bars) {
    const Clock clock{sampleRate, 60.0 / static_cast<double>(pattern.bpm)};
    const size_t total = clock.At(static_cast<double>(bars) * kBeatsPerBar);
    if (total == 0) return {};
    // The kick, the bass and the clap hold the middle; the hats lean apart, the pad's two voices
    // and the echo fill the sides, and a short room around the clap, the lead and the pad sets
    // it all in one space.
    LoopBuffer kicks(total), bass(total), lead(total);
    StereoLoop drums(total), pad(total), roomSend(total);
    Noise noise;
    const auto& progression = kProgressions[static_cast<size_t>(pattern.progression) % kProgressions.size()];
    const Groove& groove = kGrooves[static_cast<size_t>(pattern.groove) % kGrooves.size()];
    const std::vector<Note> bassNotes = NotesOf(kBassLines[static_cast<size_t>(pattern.bassLine) % kBassLines.size()]);
    const std::vector<Note> motif = NotesOf(kMotifs[static_cast<size_t>(pattern.motif) % kMotifs.size()]);
    const int leadTonic = 57 + (((pattern.key - 57) % 12) + 12) % 12;  // A3 .. G#4
    const double step = clock.StepSeconds();
    const auto stepAt = [&](int bar, int s) { return clock.At(bar * kBeatsPerBar + s / 4.0); };

    const Sound kick = Kick(clock.beatSeconds, sampleRate);
    const Sound clap = Clap(sampleRate, noise);
    const Sound closedHat = Hat(step, 70, sampleRate, noise);
    const Sound openHat = Hat(2 * step, 16, sampleRate, noise);
    SoundCache<std::pair<int, int>> bassNotesMade, leadNotesMade;  // by (note, steps)
    SoundCache<std::pair<int, int>> padVoicesMade;                 // by (note, side)

    for (int bar = 0; bar < bars; ++bar) {
        const int chord = NearDegree(progression[static_cast<size_t>(bar % kProgressionBars)]);
        for (int s = 0; s < kStepsPerBar; ++s) {
            const auto i = static_cast<size_t>(s);
            const size_t at = stepAt(bar, s);
            if (groove.kick[i] == 'x') kicks.Add(at, kick, 0.72f);
            if (groove.clap[i] == 'x') {
                drums.Add(at, clap, 0.6f, 0.6f);
                roomSend.Add(at, clap, 0.22f, 0.22f);
            }
            // The closed hats tick from side to side, the open ones lean left.
            const float hat = s % 4 == 2 ? 0.2f : 0.13f;
            const bool leftStep = s % 2 == 0;
            if (groove.closedHat[i] == 'x') drums.Add(at, closedHat, leftStep ? hat : 0.45f * hat, leftStep ? 0.45f * hat : hat);
            if (groove.openHat[i] == 'x') drums.Add(at, openHat, 0.22f, 0.1f);
        }
        const int root = ScaleNote(pattern.key, chord);
        for (const Note& n : bassNotes) {
            const int midi = n.token == '8' ? root + 12 : n.token == '5' ? ScaleNote(pattern.key, chord + 4) : root;
            const Sound& note = bassNotesMade.Get({midi, n.steps}, [&] { return Bass(n.steps * step, sampleRate, midi); });
            bass.Add(stepAt(bar, n.step), note, 0.45f);
        }
        const std::array<int, 3> triad = {ScaleNote(leadTonic - 12, chord), ScaleNote(leadTonic - 12, chord + 2),
                                          ScaleNote(leadTonic - 12, chord + 4)};
        const double barSeconds = kBeatsPerBar * clock.beatSeconds;
        for (int midi : triad) {
            const size_t at = stepAt(bar, 0);
            // One voice at a time: making the next may move the ones made before.
            pad.Add(at, padVoicesMade.Get({midi, 0}, [&] { return PadVoice(barSeconds + 0.2, sampleRate, midi, 7, 0); }),
                    0.1f, 0.012f);
            pad.Add(at, padVoicesMade.Get({midi, 1}, [&] { return PadVoice(barSeconds + 0.2, sampleRate, midi, -7, 0.37); }),
                    0.012f, 0.1f);
        }
        for (const Note& n : motif) {
            if (n.step / kStepsPerBar != bar % 2) continue;
            const int midi = ScaleNote(leadTonic, chord + (n.token - '0'));
            const Sound& note =
                leadNotesMade.Get({midi, n.steps}, [&] { return Lead(n.steps * step, sampleRate, midi, pattern.lead); });
            lead.Add(stepAt(bar, n.step % kStepsPerBar), note, 0.36f);
        }
    }

    DuckUnderKick(pad.left().data(), clock);
    DuckUnderKick(pad.right().data(), clock);
    std::vector<float> out(2 * total, 0.0f);
    AddEcho(out, lead.data(), clock.At(0.75));
    drums.MixInto(out, 1.0f);
    pad.MixInto(out, 1.0f);
    for (size_t i = 0; i < total; ++i) {
        const float middle = kicks.data()[i] + bass.data()[i];
        out[2 * i] += middle;
        out[2 * i + 1] += middle;
        roomSend.left().data()[i] += 0.12f * lead.data()[i] + 0.5f * (pad.left().data()[i]);
        roomSend.right().data()[i] += 0.12f * lead.data()[i] + 0.5f * (pad.right().data()[i]);
    }
    std::vector<float> send(2 * total, 0.0f);
    roomSend.MixInto(send, 1.0f);
    Room room(sampleRate, 0.9, 1.0, 4500);
    const std::vector<float> wet = room.AnswerLoop(send);
    for (size_t i = 0; i < out.size(); ++i) out[i] += wet[i];
    // Rounds off the peaks where the kick, the bass and the clap land together, as a club
    // record's mastering does: the loop is louder for its peak, and the bass gains the upper
    // harmonics a phone's speaker can play.
    NormalizePeak(out, 1.0f);
    constexpr double kDrive = 2.0;
    for (float& x : out) x = static_cast<float>(std::tanh(kDrive * x) / std::tanh(kDrive));
    NormalizePeak(out, 0.9f);
    return out;
}

ClubLoopSamples MakeClubLoop(int32_t record, int bars, float bpm, int sampleRate) {
    ClubLoopPattern pattern = ClubLoopForRecord(record);
    if (bpm > 0) pattern.bpm = bpm;
    return {SynthesizeClubLoop(sampleRate, pattern, bars), kBeatsPerBar * 60.0 / static_cast<double>(pattern.bpm) * sampleRate};
}

}  // namespace bassline
