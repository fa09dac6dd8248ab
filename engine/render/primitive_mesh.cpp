/*
 * Generates the primitive shapes as indexed triangles. Round sides come from Revolve, which sweeps
 * a profile around the y axis; flat ends come from AddDisc; the box and the plane are written out
 * directly. All of them append through AddVertex and AddTriangle, so several parts can share one
 * mesh as long as their indices start from the vertex count at that moment. GetPrimitiveMesh keeps
 * one default build of each shape.
 */
#include "engine/render/primitive_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace bassline {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Normalises the normal, so callers may pass any length but zero, and returns the index to use in
// triangles.
uint32_t AddVertex(PrimitiveMesh& mesh, const Vector3& position, const Vector3& normal) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(glm::normalize(normal));
    return static_cast<uint32_t>(mesh.positions.size() - 1);
}

void AddTriangle(PrimitiveMesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Each face has four vertices of its own, 24 in all, because a shared corner could hold only one
// normal and the edges would shade as if rounded.
void BuildBox(PrimitiveMesh& mesh) {
    // Each face: its normal n and two edge directions u, v with u x v = n.
    const std::array<std::array<Vector3, 3>, 6> faces{{
        {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0)},
        {Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(1, 0, 0)},
        {Vector3(0, -1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)},
        {Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(0, 0, -1), Vector3(0, 1, 0), Vector3(1, 0, 0)},
    }};
    for (const auto& [n, u, v] : faces) {
        const Vector3 c = n * 0.5f;
        // For the +x face the corners run (0.5, -0.5, -0.5), (0.5, 0.5, -0.5), (0.5, 0.5, 0.5),
        // (0.5, -0.5, 0.5), counter-clockwise from outside because u x v = n.
        const uint32_t v0 = AddVertex(mesh, c + (-u - v) * 0.5f, n);
        const uint32_t v1 = AddVertex(mesh, c + (u - v) * 0.5f, n);
        const uint32_t v2 = AddVertex(mesh, c + (u + v) * 0.5f, n);
        const uint32_t v3 = AddVertex(mesh, c + (-u + v) * 0.5f, n);
        AddTriangle(mesh, v0, v1, v2);
        AddTriangle(mesh, v0, v2, v3);
    }
}

// One row of a surface of revolution: distance from the y axis, height and the normal's
// outward and upward parts.
struct ProfilePoint {
    float radius;
    float y;
    float normalOut;
    float normalUp;
};

// Sweeps a profile, listed bottom to top, around the y axis.
void Revolve(PrimitiveMesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    const auto columns = static_cast<uint32_t>(segments + 1);  // the seam column repeats the first
    for (const ProfilePoint& p : profile)
        for (int s = 0; s <= segments; ++s) {
            // The modulo gives the last column an angle of exactly 0 instead of a rounded full
            // turn, so the seam closes without a crack.
            const float phi = 2 * kPi * static_cast<float>(s % segments) / static_cast<float>(segments);
            const float c = std::cos(phi);
            const float sn = std::sin(phi);
            AddVertex(mesh, Vector3(p.radius * c, p.y, p.radius * sn), Vector3(p.normalOut * c, p.normalUp, p.normalOut * sn));
        }
    for (uint32_t row = 0; row + 1 < profile.size(); ++row)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // a is on the lower row and b right above it. With 24 segments a row has 25 vertices,
            // so row 1, s 2 gives base + 27 and base + 52. The winding faces outwards only while
            // the profile rises.
            const uint32_t a = base + row * columns + s;
            const uint32_t b = a + columns;
            // A row of radius 0 is a pole: its quad is one triangle.
            if (profile[row].radius > 0) AddTriangle(mesh, a, b, a + 1);
            if (profile[row + 1].radius > 0) AddTriangle(mesh, a + 1, b, b + 1);
        }
}

// Adds its own rim vertices instead of reusing a side's, so the cap keeps a vertical normal and a
// hard edge.
void AddDisc(PrimitiveMesh& mesh, float y, bool facingUp, int segments) {
    const Vector3 n(0, facingUp ? 1.0f : -1.0f, 0);
    const uint32_t centre = AddVertex(mesh, Vector3(0, y, 0), n);
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    for (int s = 0; s < segments; ++s) {
        const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        AddVertex(mesh, Vector3(0.5f * std::cos(phi), y, 0.5f * std::sin(phi)), n);
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        const uint32_t here = first + s;
        // Wraps to close the fan: with 24 segments, vertex 23 joins vertex 0. The angle runs from
        // +x towards +z, clockwise seen from above, so the upward face takes next before here.
        const uint32_t next = first + (s + 1) % static_cast<uint32_t>(segments);
        if (facingUp)
            AddTriangle(mesh, centre, next, here);
        else
            AddTriangle(mesh, centre, here, next);
    }
}

// Rows of a half ball of radius 0.5 about height `centreY`, from polar angle `from` to `to`.
void AddArc(std::vector<ProfilePoint>& profile, float centreY, float from, float to, int rings) {
    for (int k = 0; k <= rings; ++k) {
        // Measured from straight up: pi is the bottom pole, pi / 2 the equator, 0 the top.
        const float theta = from + (to - from) * static_cast<float>(k) / static_cast<float>(rings);
        const float out = std::sin(theta);
        const float up = std::cos(theta);
        // The sine of a float pi is near 1e-7, not 0, so small values are snapped for Revolve's
        // pole test.
        const float radius = std::abs(out) < 1e-6f ? 0.0f : 0.5f * out;  // exact zero marks a pole
        profile.push_back({radius, centreY + 0.5f * up, out, up});
    }
}

}  // namespace

PrimitiveMesh BuildPrimitiveMesh(PrimitiveShape shape, int segments) {
    segments = std::max(segments, 3);
    // The default 24 segments give 12 rings, so a sphere has 13 rows of 25 vertices.
    const int rings = std::max(segments / 2, 2);
    PrimitiveMesh mesh;
    switch (shape) {
        case PrimitiveShape::Box: BuildBox(mesh); break;
        case PrimitiveShape::Sphere: {
            std::vector<ProfilePoint> profile;
            AddArc(profile, 0, kPi, 0, rings);
            Revolve(mesh, profile, segments);
            break;
        }
        case PrimitiveShape::Capsule: {
            std::vector<ProfilePoint> profile;
            // Two half balls centred at -0.5 and 0.5 reach from -1 to 1. Both equator rows have
            // level normals, so the straight middle between them shades smoothly.
            AddArc(profile, -0.5f, kPi, kPi / 2, rings / 2 + 1);
            AddArc(profile, 0.5f, kPi / 2, 0, rings / 2 + 1);  // its first row closes the straight middle
            Revolve(mesh, profile, segments);
            break;
        }
        case PrimitiveShape::Cylinder:
            Revolve(mesh, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, segments);
            AddDisc(mesh, 1, true, segments);
            AddDisc(mesh, -1, false, segments);
            break;
        case PrimitiveShape::Disc: AddDisc(mesh, 0, true, segments); break;
        case PrimitiveShape::Plane: {
            const Vector3 up(0, 1, 0);
            const uint32_t v0 = AddVertex(mesh, {-0.5f, 0, -0.5f}, up);
            const uint32_t v1 = AddVertex(mesh, {0.5f, 0, -0.5f}, up);
            const uint32_t v2 = AddVertex(mesh, {0.5f, 0, 0.5f}, up);
            const uint32_t v3 = AddVertex(mesh, {-0.5f, 0, 0.5f}, up);
            AddTriangle(mesh, v0, v2, v1);
            AddTriangle(mesh, v0, v3, v2);
            break;
        }
    }
    return mesh;
}

const PrimitiveMesh& GetPrimitiveMesh(PrimitiveShape shape) {
    // Built on the first call, for all shapes at once; C++ makes that initialisation thread-safe.
    // The enum value is the index, so a new shape must raise both sixes.
    static const std::array<PrimitiveMesh, 6> meshes = [] {
        std::array<PrimitiveMesh, 6> built;
        for (int i = 0; i < 6; ++i) built[static_cast<size_t>(i)] = BuildPrimitiveMesh(static_cast<PrimitiveShape>(i));
        return built;
    }();
    return meshes[static_cast<size_t>(shape)];
}

}  // namespace bassline
