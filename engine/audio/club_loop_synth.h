#pragma once
#include <vector>

namespace bassline {

// A four-to-the-floor beat: kick on every beat, open hi-hat on the off-beats, closed hats on
// sixteenths and a bass line in eighths. Every sound ends inside its step, so the clip loops
// without a click. Mono, peak below 1.
std::vector<float> SynthesizeClubLoop(int sampleRate, float bpm, int bars);

}  // namespace bassline
