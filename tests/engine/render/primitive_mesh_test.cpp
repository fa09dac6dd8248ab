/*
 * Checks the geometry of the built-in shapes against known sizes and volumes. For each shape it
 * first makes sure the index list is usable, then measures bounds and normals from the vertices,
 * and last walks the triangles for winding and enclosed volume. The index checks must come first,
 * since the later loops use the indices without testing them.
 */
#include "engine/render/primitive_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace bassline {
namespace {

struct ShapeCase {
    PrimitiveShape shape;
    std::string name;
    Vector3 boundsMin;
    Vector3 boundsMax;
    float volume;  // enclosed volume; 0 for the open flat shapes
};

constexpr float kPi = std::numbers::pi_v<float>;

TEST(PrimitiveMesh, IndicesNormalsWindingAndSize) {
    // The capsule is 2 high with caps of radius 0.5, which leaves a middle part 1 high: 0.785 for
    // that and 0.524 for the two half balls, 1.309 in all.
    const ShapeCase cases[] = {
        {PrimitiveShape::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f},
        {PrimitiveShape::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 4.0f / 3 * kPi * 0.125f},
        {PrimitiveShape::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, kPi * 0.25f * 2},
        {PrimitiveShape::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, kPi * 0.25f + 4.0f / 3 * kPi * 0.125f},
        {PrimitiveShape::Disc, "disc", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, 0},
        {PrimitiveShape::Plane, "plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, 0},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PrimitiveMesh& mesh = GetPrimitiveMesh(c.shape);
        ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.positions.size());

        // The corners start inside out, so the first vertex sets both.
        Vector3 lo(1e9f), hi(-1e9f);
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            const Vector3& p = mesh.positions[i];
            const Vector3& n = mesh.normals[i];
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            // The closed shapes are convex and centred on the origin, so an outward normal has a
            // positive dot product with its position. On the flat shapes y is 0 and that product
            // would be 0, so the normal is compared with straight up.
            if (c.volume > 0) {
                EXPECT_GT(glm::dot(n, p), 0.0f) << "normal points inwards at vertex " << i;
            } else {
                EXPECT_EQ(n, Vector3(0, 1, 0));
            }
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], c.boundsMin[axis], 1e-5f);
            EXPECT_NEAR(hi[axis], c.boundsMax[axis], 1e-5f);
        }

        // Each triangle faces the way its corners' normals point; the signed volume of a closed,
        // outward-wound surface is its enclosed volume.
        float volume = 0;
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const Vector3& a = mesh.positions[mesh.indices[t]];
            const Vector3& b = mesh.positions[mesh.indices[t + 1]];
            const Vector3& d = mesh.positions[mesh.indices[t + 2]];
            const Vector3 face = glm::cross(b - a, d - a);
            ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
            for (int k = 0; k < 3; ++k)
                EXPECT_GT(glm::dot(face, mesh.normals[mesh.indices[t + k]]), 0.0f) << "triangle " << t / 3;
            // Adds the signed volume of the tetrahedron between the triangle and the origin. Over
            // a closed surface the parts outside the shape cancel out.
            volume += glm::dot(a, glm::cross(b, d)) / 6;
        }
        if (c.volume > 0) {
            // Flat facets between points on a curved surface enclose slightly less than the curve
            // does, hence the 3 percent.
            EXPECT_NEAR(volume, c.volume, c.volume * 0.03f);
        }
    }
}

}  // namespace
}  // namespace bassline
