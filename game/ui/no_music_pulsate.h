#pragma once
// Marks the no-music sign of the display; the sign's pulse is its own tween data.
#include "engine/core/behaviour.h"

namespace bassline {

class NoMusicPulsate : public Behaviour {};

}  // namespace bassline
