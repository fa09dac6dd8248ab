#pragma once
// How a pan position shares a sound between the two speakers: the side it leans to keeps its
// full level and the other falls away, to nothing at either end. In the middle both sides play
// the sound as it is, so a source that is not placed sounds as it always did.
#include <algorithm>

namespace bassline {

struct StereoPan {
    float left = 1, right = 1;
};

// `pan`: -1 left .. 1 right.
inline StereoPan BalancePan(float pan) {
    const float p = std::clamp(pan, -1.0f, 1.0f);
    return {std::min(1.0f, 1 - p), std::min(1.0f, 1 + p)};
}

}  // namespace bassline
