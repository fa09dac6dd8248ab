#pragma once
// The sound of a full room: people talking in small groups all over the club, a murmur of the
// ones too far away to pick out, now and then a laugh or a glass, and the low rumble of the
// room itself, all in one reverberant space. No word is ever heard: the voices are made of
// vowels and hushes, as a crowd sounds from a few metres away.
#include <vector>

namespace bassline {

// Seconds in one turn of the crowd's loop: long enough that its laughs do not come round often.
inline constexpr double kCrowdSeconds = 10;

// One turn of the loop, interleaved stereo, joining seamlessly, at an RMS of about 0.2 (peak
// at most 0.8). The same samples every time.
std::vector<float> SynthesizeCrowd(int sampleRate);

}  // namespace bassline
