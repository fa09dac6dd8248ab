/*
 * Decides whether two world-space shapes overlap. ShapesOverlap orders the pair by kind and picks
 * one test for it. Pairs with a sphere or capsule compare a squared distance between centres, core
 * segments or a box with the squared radii, which avoids square roots; two boxes use separating
 * axes instead. The functions keep no state, and they rely on box axes being orthonormal and radii
 * not being negative.
 */
#include "engine/physics/shape_overlap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bassline {
namespace {

float Square(float x) { return x * x; }

bool SphereBox(const WorldShape& sphere, const WorldShape& box) {
    return PointBoxDistanceSquared(sphere.center, box) <= Square(sphere.radius);
}

// Treats the capsule as its core segment and asks whether that comes within one radius of the box.
bool CapsuleBox(const WorldShape& capsule, const WorldShape& box) {
    // Beyond the ball around the box, nothing to search for.
    const float reach = capsule.radius + glm::length(box.halfExtents);
    // The half diagonal of the box bounds its farthest corner, so a segment farther from the
    // centre than that plus the radius cannot touch. This cheap test spares the iterative search.
    if (PointSegmentDistanceSquared(box.center, capsule.segmentA, capsule.segmentB) > Square(reach)) return false;
    const float r2 = Square(capsule.radius);
    // Passing r2 as `enough` ends the search at the first point close enough; the exact minimum
    // does not matter for a yes or no.
    return SegmentBoxDistanceSquared(capsule.segmentA, capsule.segmentB, box, r2) <= r2;
}

}  // namespace

float PointSegmentDistanceSquared(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float lengthSq = glm::dot(ab, ab);
    // Projects p onto the line and clamps to the segment: t = 0 is a, t = 1 is b. A segment of
    // zero length has no direction to divide by, so it counts as the point a.
    const float t = lengthSq > 0 ? std::clamp(glm::dot(p - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
    const Vector3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

// Closest points of two segments (after Ericson, Real-Time Collision Detection, 5.1.9).
float SegmentSegmentDistanceSquared(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1) {
    constexpr float kEpsilon = 1e-12f;
    const Vector3 d1 = p1 - p0;
    const Vector3 d2 = q1 - q0;
    const Vector3 r = p0 - q0;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0;
    float t = 0;
    // Segments shorter than the epsilon are treated as points, since dividing by their squared
    // length would be meaningless.
    if (a <= kEpsilon && e <= kEpsilon) {
        return glm::dot(r, r);
    }
    if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // s is the closest point on the first line to the second line, clamped to the segment.
            // For parallel lines the denominator vanishes and many points are equally close, so s
            // = 0 serves as a start.
            s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves the second segment, its nearer end becomes the closest point, and s
            // has to be worked out again for that end. The s found above belonged to the unclamped
            // t.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vector3 diff = (p0 + d1 * s) - (q0 + d2 * t);
    return glm::dot(diff, diff);
}

float PointBoxDistanceSquared(const Vector3& p, const WorldShape& box) {
    // The transpose of a rotation is its inverse, so this turns the offset into the box's own
    // axes.
    const Vector3 local = glm::transpose(box.axes) * (p - box.center);
    // Only the part beyond a face counts. With half extents of 1, the local point (3, 0.5, 0)
    // leaves (2, 0, 0) and a result of 4; a point inside gives 0.
    const Vector3 outside = glm::max(glm::abs(local) - box.halfExtents, Vector3(0));
    return glm::dot(outside, outside);
}

float SegmentBoxDistanceSquared(const Vector3& a, const Vector3& b, const WorldShape& box, float enough) {
    // The distance to a convex body is convex along a line, so a golden-section search finds its
    // minimum; it stops early once a point is within `enough`.
    const auto at = [&](float t) { return PointBoxDistanceSquared(a + (b - a) * t, box); };
    // The ends are sampled first because the search only probes inner points and would merely
    // approach a minimum at an end.
    float best = std::min(at(0), at(1));
    if (best <= enough) return best;
    constexpr float kInvPhi = 0.618034f;
    float lo = 0, hi = 1;
    float x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
    float f1 = at(x1), f2 = at(x2);
    // Each round keeps 0.618 of the interval, so 36 rounds shrink it to about 3e-8 of the segment.
    // A negative `enough` is never reached, which forces the full search.
    for (int i = 0; i < 36 && std::min(f1, f2) > enough; ++i) {
        // The minimum lies on the side of the lower probe. The golden ratio lets the other probe
        // be reused: cutting 0..1 to 0..0.618 turns the old x1 = 0.382 into the new x2, so each
        // round needs one new evaluation.
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInvPhi * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInvPhi * (hi - lo);
            f2 = at(x2);
        }
    }
    return std::min({best, f1, f2});
}

// Separating axis test over the 15 candidate axes (after Gottschalk's OBB tree paper).
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    constexpr float kEpsilon = 1e-6f;  // keeps near-parallel edge axes from reporting a false gap
    glm::mat3 r;
    glm::mat3 absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Row i, column j holds a's axis i against b's axis j, which expresses b in a's frame;
            // the loops below depend on this index order.
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + kEpsilon;
        }
    const Vector3 d = b.center - a.center;
    const Vector3 t(glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2]));
    const Vector3& ea = a.halfExtents;
    const Vector3& eb = b.halfExtents;

    // Face axes of a. Unit cubes of half extent 1 with centres 3 apart along x have reaches of
    // about 1 + 1, and 3 > 2 proves a gap.
    for (int i = 0; i < 3; ++i) {
        const float ra = ea[i];
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    // Face axes of b, with the centre offset projected onto them through r.
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float rb = eb[j];
        const float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(proj) > ra + rb) return false;
    }
    // Cross products of one edge from each box. They catch boxes that pass edge to edge, where no
    // face axis shows the gap.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float proj = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(proj) > ra + rb) return false;
        }
    }
    return true;
}

bool BoundsOverlap(const WorldShape& a, const WorldShape& b) {
    return a.boundsMin.x <= b.boundsMax.x && b.boundsMin.x <= a.boundsMax.x && a.boundsMin.y <= b.boundsMax.y &&
           b.boundsMin.y <= a.boundsMax.y && a.boundsMin.z <= b.boundsMax.z && b.boundsMin.z <= a.boundsMax.z;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    // The swap leaves a.kind below b.kind, so it recurses at most once, and the cases below handle
    // only b kinds equal or later. Reordering ShapeKind would break this.
    if (a.kind > b.kind) return ShapesOverlap(b, a);  // Sphere < Box < Capsule
    switch (a.kind) {
        case ShapeKind::Sphere:
            switch (b.kind) {
                case ShapeKind::Sphere: {
                    const Vector3 d = a.center - b.center;
                    return glm::dot(d, d) <= Square(a.radius + b.radius);
                }
                case ShapeKind::Box: return SphereBox(a, b);
                case ShapeKind::Capsule:
                    return PointSegmentDistanceSquared(a.center, b.segmentA, b.segmentB) <= Square(a.radius + b.radius);
            }
            break;
        case ShapeKind::Box:
            if (b.kind == ShapeKind::Box) return BoxesOverlap(a, b);
            return CapsuleBox(b, a);
        case ShapeKind::Capsule:
            return SegmentSegmentDistanceSquared(a.segmentA, a.segmentB, b.segmentA, b.segmentB) <=
                   Square(a.radius + b.radius);
    }
    return false;
}

}  // namespace bassline
