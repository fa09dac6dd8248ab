#pragma once
// The club's music: a four-to-the-floor loop of drums, bass, a soft chord pad and a lead line,
// made from a pattern that each record chooses. Every record index has a pattern of its own
// (tempo, key, chords, bass line, lead motif and timbre, drum groove) from a fixed table of
// parts that sound good together, so the same record always plays the same loop.
#include <cstdint>
#include <string>
#include <vector>

namespace bassline {

enum class LeadSound { Pluck, Square, Bell };

struct ClubLoopPattern {
    float bpm = 124;
    int key = 33;               // MIDI note of the natural-minor key's tonic, in the bass octave
    int progression = 0;        // index in the table of four-bar chord progressions
    int bassLine = 0;           // index in the table of one-bar bass lines
    int motif = 0;              // index in the table of two-bar lead motifs
    int groove = 0;             // index in the table of drum grooves
    LeadSound lead = LeadSound::Pluck;

    bool operator==(const ClubLoopPattern&) const = default;
    // "124 bpm, A minor, chords 0, bass 0, motif 0, drums 0, pluck": for logs and tests.
    std::string Describe() const;
};

// The pattern of record `record`. Consecutive records always differ in their lead motif, and no
// two indices within the table's size (over a hundred thousand) share a pattern.
ClubLoopPattern ClubLoopForRecord(int32_t record);

// Beats per bar and the number of bars one turn of the progression takes.
inline constexpr int kBeatsPerBar = 4;
inline constexpr int kProgressionBars = 4;

// `bars` bars of the pattern, interleaved stereo, peak 0.9. Sounds that ring past the end are
// wrapped to the start, so the clip is one turn of an endless loop and joins without a click.
std::vector<float> SynthesizeClubLoop(int sampleRate, const ClubLoopPattern& pattern, int bars);

// A record's loop with the length of its bars: record `record`'s pattern at its own tempo, or at
// `bpm` when that is above 0. It touches nothing shared, so it may run on a worker thread.
struct ClubLoopSamples {
    std::vector<float> samples;  // interleaved stereo
    double barSamples = 0;
};
ClubLoopSamples MakeClubLoop(int32_t record, int bars, float bpm, int sampleRate);

}  // namespace bassline
