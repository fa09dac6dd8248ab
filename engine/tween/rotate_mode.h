#pragma once

namespace bassline {

// How a rotation tween gets from the start rotation to the given Euler angles.
enum class RotateMode {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // Euler angles run from the start angles to the given ones, whole turns included
    LocalAxisAdd,   // adds the given angles to the start rotation, about the object's own axes
};

}  // namespace bassline
