/*
 * Feeds pairs of spheres, boxes and capsules to the overlap test and compares the answers with a
 * table of hand-computed cases. Many cases sit close to the limit, so that a cruder test, such as
 * comparing bounds alone, gives a wrong answer. A second test checks that the world bounds stored
 * in a turned box's shape really enclose it.
 */
#include "engine/physics/shape_overlap.h"

#include <gtest/gtest.h>

#include <string>

namespace bassline {
namespace {

struct OverlapCase {
    std::string name;
    WorldShape a;
    WorldShape b;
    bool overlap;
};

// Turning about Y leaves a box's height alone and swings its vertical edges onto the x and z axes
// at 45 degrees.
Quaternion Yaw(float degrees) { return EulerDegrees(0, degrees, 0); }

// The last argument holds half extents, so the box has sides of 1 and, unturned, reaches 0.5 from
// its centre on each axis.
WorldShape UnitBox(const Vector3& c, const Quaternion& q = IdentityRotation()) {
    return MakeBoxShape(c, q, Vector3(0.5f));
}

TEST(ShapeOverlap, TableOfPairs) {
    // Exact contact counts as overlap: radii 1 + 1 at distance 2 touch, at 2.01 they do not. Off
    // the box corner, 0.3 per axis is a distance of 0.52, beyond the radius 0.5, while 0.2 per
    // axis is 0.35. The diagonal turned boxes are 1.13 apart along their shared face normal, more
    // than the 1.0 their halves cover. Crossing capsules 0.5 apart miss with radii summing to 0.4
    // and meet with 0.52. Beside the turned box, the capsule axis is 0.093 or 0.193 from the edge,
    // against a radius of 0.15.
    const OverlapCase cases[] = {
        {"spheres touching", MakeSphereShape({0, 0, 0}, 1), MakeSphereShape({2, 0, 0}, 1), true},
        {"spheres apart", MakeSphereShape({0, 0, 0}, 1), MakeSphereShape({2.01f, 0, 0}, 1), false},
        {"sphere on box face", MakeSphereShape({1.0f, 0, 0}, 0.5f), UnitBox({0, 0, 0}), true},
        // Inside the corner's bounding cube but beyond the rounded reach: 0.3 per axis off the corner.
        {"sphere off box corner", MakeSphereShape({0.8f, 0.8f, 0.8f}, 0.5f), UnitBox({0, 0, 0}), false},
        {"sphere at box corner", MakeSphereShape({0.7f, 0.7f, 0.7f}, 0.5f), UnitBox({0, 0, 0}), true},
        // A box turned 45 degrees reaches 0.707 along x; its unturned bounds would reach only 0.5.
        {"sphere meets turned box tip", MakeSphereShape({1.1f, 0, 0}, 0.45f), UnitBox({0, 0, 0}, Yaw(45)), true},
        {"sphere misses turned box side", MakeSphereShape({0.75f, 0, 0.75f}, 0.3f), UnitBox({0, 0, 0}, Yaw(45)), false},
        {"boxes apart", UnitBox({0, 0, 0}), UnitBox({1.05f, 0, 0}), false},
        {"boxes touching", UnitBox({0, 0, 0}), UnitBox({1.0f, 0, 0}), true},
        {"turned box tip into box", UnitBox({0, 0, 0}), UnitBox({1.15f, 0, 0}, Yaw(45)), true},
        // Two turned boxes on a diagonal: their world bounds overlap, the boxes do not.
        {"turned boxes, bounds overlap only", UnitBox({0, 0, 0}, Yaw(45)), UnitBox({0.8f, 0, 0.8f}, Yaw(45)), false},
        {"box tilted on two axes", UnitBox({0, 0, 0}), UnitBox({1.2f, 0, 0}, EulerDegrees(45, 45, 0)), true},
        {"capsule over sphere", MakeCapsuleShape({0, -1, 0}, {0, 1, 0}, 0.5f), MakeSphereShape({0.9f, 0.9f, 0}, 0.5f), true},
        {"capsule end misses sphere", MakeCapsuleShape({0, -1, 0}, {0, 1, 0}, 0.5f), MakeSphereShape({0, 2.05f, 0}, 0.5f), false},
        {"parallel capsules", MakeCapsuleShape({0, 0, 0}, {0, 2, 0}, 0.5f), MakeCapsuleShape({0.99f, 1, 0}, {0.99f, 3, 0}, 0.5f), true},
        {"crossing capsules apart", MakeCapsuleShape({-1, 0, 0}, {1, 0, 0}, 0.2f), MakeCapsuleShape({0, 0.5f, -1}, {0, 0.5f, 1}, 0.2f), false},
        {"crossing capsules touching", MakeCapsuleShape({-1, 0, 0}, {1, 0, 0}, 0.26f), MakeCapsuleShape({0, 0.5f, -1}, {0, 0.5f, 1}, 0.26f), true},
        {"capsule through box", MakeCapsuleShape({-2, 0, 0}, {2, 0, 0}, 0.1f), UnitBox({0, 0, 0}), true},
        {"capsule along box edge", MakeCapsuleShape({-2, 0.65f, 0.65f}, {2, 0.65f, 0.65f}, 0.2f), UnitBox({0, 0, 0}), false},
        {"capsule near turned box edge", MakeCapsuleShape({0.8f, -2, 0}, {0.8f, 2, 0}, 0.15f), UnitBox({0, 0, 0}, Yaw(45)), true},
        {"capsule beside turned box", MakeCapsuleShape({0.9f, -2, 0}, {0.9f, 2, 0}, 0.15f), UnitBox({0, 0, 0}, Yaw(45)), false},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap) << c.name;
        // The answer must not depend on argument order; this catches a mixed pair, such as capsule
        // and box, that is handled properly one way round only.
        EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }
}

TEST(ShapeOverlap, TurnedBoxBoundsContainTheBox) {
    // Unequal extents, three different angles and a centre away from the origin make a mixed-up
    // axis or a forgotten offset show.
    const WorldShape box = MakeBoxShape({1, 2, 3}, EulerDegrees(30, 60, 10), Vector3(0.5f, 1, 2));
    // Stepping by 2 gives the signs -1 and 1, so the three loops visit all eight corners. A box is
    // convex, so bounds that hold its corners hold all of it.
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2) {
                // Extents are measured along the box's own axes, so the signs scale them before
                // the rotation into world space.
                const Vector3 corner = box.center + box.axes * (Vector3(sx, sy, sz) * box.halfExtents);
                // Corners can lie exactly on the bounds, where rounding alone could put them just
                // outside.
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(corner, box.boundsMin - 1e-5f)));
                EXPECT_TRUE(glm::all(glm::lessThanEqual(corner, box.boundsMax + 1e-5f)));
            }
}

}  // namespace
}  // namespace bassline
