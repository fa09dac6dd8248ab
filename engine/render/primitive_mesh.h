#pragma once
// Triangle meshes of the primitive shapes as plain data, for the renderer and for tests.
// Sizes, centred on the origin: box 1 x 1 x 1; sphere diameter 1; cylinder and capsule
// diameter 1 and height 2 along y; disc diameter 1 and plane 1 x 1 in the xz plane, facing +y.
// Triangles wind counter-clockwise seen from the side their normals point to.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/primitive_shape.h"

namespace bassline {

struct PrimitiveMesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;  // unit length, one per position
    std::vector<uint32_t> indices;  // three per triangle
};

// Built once per shape and shared.
const PrimitiveMesh& GetPrimitiveMesh(PrimitiveShape shape);
// `segments` around the y axis (and half as many rings from pole to pole); at least 3.
PrimitiveMesh BuildPrimitiveMesh(PrimitiveShape shape, int segments = 24);

}  // namespace bassline
