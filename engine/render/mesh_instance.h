#pragma once
// One drawn copy of a primitive mesh as the GPU reads it: its placement, the matrix that turns
// its normals, its colour and what it emits.
#include "engine/core/math.h"

namespace bassline {

struct MeshInstance {
    Matrix4 model{1};
    Vector4 normal0{1, 0, 0, 0}, normal1{0, 1, 0, 0}, normal2{0, 0, 1, 0};  // columns of the normal matrix
    Vector4 color{1, 1, 1, 1};
    Vector4 emission{0, 0, 0, 0};  // emitted colour; alpha: how much of it glows (high setting)
};

}  // namespace bassline
