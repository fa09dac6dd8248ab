#pragma once
#include <vector>

#include "engine/audio/clip_generator.h"

namespace bassline {

// The samples of one of the game's effects: mono, starting and ending at silence, peak at most
// 0.8. Empty for a generator that is not an effect.
std::vector<float> SynthesizeEffect(ClipGenerator effect, int sampleRate);

}  // namespace bassline
