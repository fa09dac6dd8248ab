/*
 * Turns rectangles, circles, rings and rounded rectangles into coloured triangles appended to one
 * growing vertex list. AddImage builds an outline in the element's flat space, AddFilledPath fans
 * it around the centre with a fading rim, and Place carries each point into 3D. A ring emits its
 * band directly, and a plain rectangle is two triangles. Triangles stay in call order, which is
 * also the order they cover each other. The vertex list grows until Clear, while path_ is scratch
 * space refilled for each shape.
 */
#include "engine/render/frame/canvas_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bassline {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Drops w without dividing by it, so `toWorld` has to be affine; a projection does not belong
// here.
Vector3 Place(const Matrix4& toWorld, Vector2 p) { return Vector3(toWorld * Vector4(p.x, p.y, 0, 1)); }

// Points start at (1, 0) and the first is not repeated at the end; callers close the loop with a
// modulo index.
void Circle(std::vector<Vector2>& out, int segments) {
    out.clear();
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        out.emplace_back(std::cos(a), std::sin(a));
    }
}

}  // namespace

// A chord of n segments strays radius * (1 - cos(pi / n)) from the arc; setting that to 0.25 and
// solving for n gives the formula. For 100 pixels the step is acos(0.9975), about 0.0707, so n is
// 45 and is rounded up to 48.
int CanvasMesh::CircleSegments(float radiusPixels) {
    // Written as a negated test so that NaN also ends here.
    if (!(radiusPixels > 0.25f)) return 8;
    const float step = Acos(std::clamp(1.0f - 0.25f / radiusPixels, -1.0f, 1.0f));
    // For a huge radius the cosine rounds to 1 and the step to 0; the floor keeps the division
    // finite.
    const int n = static_cast<int>(std::ceil(kPi / std::max(step, 1e-3f)));
    // The multiple of four lets a rounded rectangle take exactly a quarter of the segments per
    // corner.
    return (std::clamp(n, 8, 128) + 3) / 4 * 4;
}

void CanvasMesh::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector4& ca, const Vector4& cb,
                          const Vector4& cc, Vector2 uv) {
    vertices.push_back({a.x, a.y, a.z, uv.x, uv.y, ca.r, ca.g, ca.b, ca.a});
    vertices.push_back({b.x, b.y, b.z, uv.x, uv.y, cb.r, cb.g, cb.b, cb.a});
    vertices.push_back({c.x, c.y, c.z, uv.x, uv.y, cc.r, cc.g, cc.b, cc.a});
}

// Each edge gives one solid triangle to the centre and two for the rim. The outline must be
// visible from `centre` in every direction, as it is for convex shapes, or the fan would overlap
// itself.
void CanvasMesh::AddFilledPath(const std::vector<PathPoint>& path, Vector2 centre, float inset, const Matrix4& toWorld,
                               const Color& color, Vector2 white) {
    // The faded colour keeps its RGB, so only opacity changes across the rim and the edge does not
    // darken.
    const Vector4 solid(color.r, color.g, color.b, color.a), faded(color.r, color.g, color.b, 0);
    const Vector3 middle = Place(toWorld, centre);
    const size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        const PathPoint& p = path[i];
        const PathPoint& q = path[(i + 1) % n];
        const Vector3 pIn = Place(toWorld, p.position - p.normal * inset), qIn = Place(toWorld, q.position - q.normal * inset);
        const Vector3 pOut = Place(toWorld, p.position + p.normal * inset), qOut = Place(toWorld, q.position + q.normal * inset);
        Triangle(middle, pIn, qIn, solid, solid, solid, white);
        Triangle(pIn, pOut, qOut, solid, faded, faded, white);
        Triangle(pIn, qOut, qIn, solid, faded, solid, white);
    }
}

void CanvasMesh::AddImage(const ImageGeometry& image, const Matrix4& toWorld, float pixelsPerUnit, const Color& color,
                          Vector2 white) {
    const Rect& r = image.rect;
    // The negated tests reject NaN as well as zero and negative sizes, and protect the division
    // below.
    if (!(r.width > 0) || !(r.height > 0) || !(pixelsPerUnit > 0)) return;
    const float half = 0.5f / pixelsPerUnit;  // half a pixel, in the element's units
    const Vector4 solid(color.r, color.g, color.b, color.a), faded(color.r, color.g, color.b, 0);
    const Vector2 centre = r.center();
    const float radius = 0.5f * std::min(r.width, r.height);

    // Shapes that leave by `break` end as the plain rectangle after the switch; the others return.
    switch (image.shape) {
        case ImageShape::Rect: break;
        case ImageShape::Circle: {
            std::vector<Vector2> unit;
            Circle(unit, CircleSegments(radius * pixelsPerUnit));
            path_.clear();
            for (const Vector2& u : unit) path_.push_back({centre + u * radius, u});
            // Capping the inset at the radius keeps the inner rim of a tiny circle from crossing
            // its centre.
            AddFilledPath(path_, centre, std::min(half, radius), toWorld, color, white);
            return;
        }
        case ImageShape::Ring: {
            // A thickness beyond the radius is cut to it, so `inner` cannot go negative.
            const float thickness = std::clamp(image.ringThickness, 0.0f, radius);
            if (!(thickness > 0)) return;
            std::vector<Vector2> unit;
            Circle(unit, CircleSegments(radius * pixelsPerUnit));
            const float outer = radius, inner = radius - thickness;
            // The band between the rims; when thinner than a pixel, the rims meet in its middle.
            const float rim = std::min(half, thickness * 0.5f);
            const size_t n = unit.size();
            for (size_t i = 0; i < n; ++i) {
                const Vector2 a = unit[i], b = unit[(i + 1) % n];
                auto at = [&](Vector2 u, float distance) { return Place(toWorld, centre + u * distance); };
                const Vector3 aOut = at(a, outer + rim), bOut = at(b, outer + rim);
                const Vector3 aOuterSolid = at(a, outer - rim), bOuterSolid = at(b, outer - rim);
                const Vector3 aInnerSolid = at(a, inner + rim), bInnerSolid = at(b, inner + rim);
                // A negative distance would land on the opposite side of the centre, hence the
                // floor at zero.
                const Vector3 aIn = at(a, std::max(inner - rim, 0.0f)), bIn = at(b, std::max(inner - rim, 0.0f));
                // Two triangles each for the outer fade, the solid band and the inner fade. With
                // radius 10, thickness 0.4 and a half pixel of 0.5, rim is 0.2 and both solid
                // edges fall at 9.8, so the solid band has no area.
                Triangle(aOuterSolid, aOut, bOut, solid, faded, faded, white);
                Triangle(aOuterSolid, bOut, bOuterSolid, solid, faded, solid, white);
                Triangle(aInnerSolid, aOuterSolid, bOuterSolid, solid, solid, solid, white);
                Triangle(aInnerSolid, bOuterSolid, bInnerSolid, solid, solid, solid, white);
                Triangle(aIn, aInnerSolid, bInnerSolid, faded, solid, solid, white);
                Triangle(aIn, bInnerSolid, bIn, faded, solid, faded, white);
            }
            return;
        }
        case ImageShape::Rounded: {
            const float corner = std::min(image.cornerRadius, radius);
            if (!(corner > 0)) break;
            const int perQuarter = std::max(2, CircleSegments(corner * pixelsPerUnit) / 4);
            // Listed in the order the angle sweeps: the first corner covers -90 to 0 degrees, the
            // next 0 to 90, and so on. Reordering them would make the outline cross itself.
            const Vector2 centres[4] = {{r.x + r.width - corner, r.y + corner},
                                        {r.x + r.width - corner, r.y + r.height - corner},
                                        {r.x + corner, r.y + r.height - corner},
                                        {r.x + corner, r.y + corner}};
            path_.clear();
            for (int c = 0; c < 4; ++c)
                for (int k = 0; k <= perQuarter; ++k) {
                    // Both ends of each quarter are included; the straight sides are the edges
                    // from one corner's last point to the next corner's first.
                    const float a = kPi * 0.5f * (static_cast<float>(c) - 1 + static_cast<float>(k) / static_cast<float>(perQuarter));
                    const Vector2 u(std::cos(a), std::sin(a));
                    path_.push_back({centres[c] + u * corner, u});
                }
            AddFilledPath(path_, centre, std::min(half, corner), toWorld, color, white);
            return;
        }
    }
    // A plain rectangle: its edges lie on the element's own, as a rectangle's always have.
    const Vector3 a = Place(toWorld, {r.x, r.y}), b = Place(toWorld, {r.x + r.width, r.y});
    const Vector3 c = Place(toWorld, {r.x + r.width, r.y + r.height}), d = Place(toWorld, {r.x, r.y + r.height});
    Triangle(a, b, c, solid, solid, solid, white);
    Triangle(a, c, d, solid, solid, solid, white);
}

}  // namespace bassline
