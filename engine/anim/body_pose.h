#pragma once
// How a character built from primitives moves: a pose for each animation state, as a motion of
// the whole body (a walking bob, breathing, sitting down) and a turn of each of its joints
// (Joint components: spine, head, arms, legs and knees). States are told apart by name:
// "...Walk", "...Idle", "...Sit", "...Dance", "StackWalk", "StackIdle", "RunLookBack", "Vomit",
// "TmDrink", ...; a state the table does not know stands still. A pose is a plain value, so two
// of them mix: an Animator blends from the pose it showed to the new state's for a moment after
// each change, and nothing jumps.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/content/enum_names.h"
#include "engine/core/math.h"

namespace bassline {

// The joints of a figure. Each turns about its own object's origin, in its own axes (x right,
// y up, z the way the figure faces); everything below it turns with it.
enum class BodyPart : int32_t { Spine = 0, Head = 1, ArmL = 2, ArmR = 3, LegL = 4, LegR = 5, KneeL = 6, KneeR = 7 };
inline constexpr int kBodyParts = 8;
BASSLINE_ENUM_NAMES(BodyPart, {"Spine", BodyPart::Spine}, {"Head", BodyPart::Head}, {"ArmL", BodyPart::ArmL},
                    {"ArmR", BodyPart::ArmR}, {"LegL", BodyPart::LegL}, {"LegR", BodyPart::LegR},
                    {"KneeL", BodyPart::KneeL}, {"KneeR", BodyPart::KneeR});

struct BodyPose {
    Vector3 offset{0, 0, 0};    // of the whole body, in the animated object's space
    Vector3 rotation{0, 0, 0};  // of the whole body, degrees
    Vector3 scale{1, 1, 1};     // of the whole body (breathing)
    std::array<Vector3, kBodyParts> joints{};  // degrees about each joint's own axes

    Vector3& operator[](BodyPart part) { return joints[static_cast<size_t>(part)]; }
    const Vector3& operator[](BodyPart part) const { return joints[static_cast<size_t>(part)]; }
};

// The pose `seconds` into `state`, `cycles` cycles of it played (both with speeds applied: a
// walk's steps follow its cycles, so they quicken with "walkMultiplier").
BodyPose PoseOf(std::string_view state, float seconds, float cycles);
// `a` at 0, `b` at 1, in between linearly.
BodyPose MixPoses(const BodyPose& a, const BodyPose& b, float weight);

// The whole body's motion, in the animated object's space.
Matrix4 BodyMatrix(const BodyPose& pose);
// A joint's turn, in the joint's own space.
Matrix4 JointMatrix(const BodyPose& pose, BodyPart part);

}  // namespace bassline
