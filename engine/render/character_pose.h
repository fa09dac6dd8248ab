#pragma once
// How the renderer poses a character built from primitives: a whole-body motion per animation
// state (a walking bob and waddle, breathing, sitting, dancing, ...), applied at draw time to the
// object holding the Animator and everything below it. The transforms themselves never move.
#include <string_view>

#include "engine/core/math.h"

namespace bassline {

// The pose in the animated object's own space, `time` seconds into the state. States are told
// apart by name: "...Walk", "...Idle", "...Sit", "...Dance", "Vomit", "TmDrink", "RunLookBack".
Matrix4 CharacterPose(std::string_view state, float time);

}  // namespace bassline
