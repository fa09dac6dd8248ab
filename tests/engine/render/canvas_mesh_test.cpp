// Canvas shapes cut in geometry: what they cover, and the soft rim of one pixel.
#include "engine/render/frame/canvas_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace bassline {
namespace {

// The area the triangles cover, each weighted by its mean alpha (the rim counts half).
float CoveredArea(const CanvasMesh& mesh) {
    float area = 0;
    // Vertices come three to a triangle with no index list; an empty mesh gives an area of 0.
    for (size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
        const UiVertex& a = mesh.vertices[i];
        const UiVertex& b = mesh.vertices[i + 1];
        const UiVertex& c = mesh.vertices[i + 2];
        // The cross product is twice the signed area; abs makes the winding irrelevant.
        const float twice = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        area += 0.5f * twice * (a.a + b.a + c.a) / 3;
    }
    return area;
}

TEST(CanvasMesh, ShapesCoverTheirAreaWithinTheirRectangle) {
    constexpr float kPi = std::numbers::pi_v<float>;
    // Puts the rectangle's centre at (500, 300), so 200 x 100 spans x 400 to 600 and y 250 to 350,
    // the limits checked below.
    const Matrix4 place = glm::translate(Matrix4(1), Vector3(500, 300, 0));
    const Color white(1, 1, 1, 1);
    struct Case {
        ImageShape shape;
        // The band's width for a ring (radius 50 outside, 40 inside) and the corner radius for a
        // rounded rectangle: 20 trims (4 - pi) * 400, about 343, off 20000. The rectangle and the
        // circle pass 0.
        float parameter;
        float expectedArea;
    } cases[] = {
        {ImageShape::Rect, 0, 200 * 100},
        {ImageShape::Circle, 0, kPi * 50 * 50},
        {ImageShape::Ring, 10, kPi * (50 * 50 - 40 * 40)},
        {ImageShape::Rounded, 20, 200 * 100 - (4 - kPi) * 20 * 20},
    };
    for (const Case& c : cases) {
        CanvasMesh mesh;
        mesh.AddImage({c.shape, Rect{-100, -50, 200, 100}, c.parameter, c.parameter}, place, 1, white, {0.9f, 0.9f});
        EXPECT_NEAR(CoveredArea(mesh), c.expectedArea, c.expectedArea * 0.01f) << static_cast<int>(c.shape);
        for (const UiVertex& v : mesh.vertices) {
            // Half a pixel of slack leaves room for the soft rim outside the exact edge.
            EXPECT_GE(v.x, 400 - 0.5f);
            EXPECT_LE(v.x, 600 + 0.5f);
            EXPECT_GE(v.y, 250 - 0.5f);
            EXPECT_LE(v.y, 350 + 0.5f);
            EXPECT_EQ(v.u, 0.9f) << "every shape samples the atlas's full block";
        }
    }
    CanvasMesh rect;
    rect.AddImage({ImageShape::Rect, Rect{0, 0, 10, 10}, 0, 0}, Matrix4(1), 1, white, {0, 0});
    EXPECT_EQ(rect.vertices.size(), 6u) << "a rectangle is two triangles, no rim";
}

TEST(CanvasMesh, TheRimIsOnePixelWideAtAnyScale) {
    for (float pixelsPerUnit : {0.5f, 1.0f, 4.0f}) {
        CanvasMesh mesh;
        mesh.AddImage({ImageShape::Circle, Rect{-50, -50, 100, 100}, 0, 0}, Matrix4(1), pixelsPerUnit, Color(1, 1, 1, 1), {0, 0});
        float outer = 0, inner = 1e9f;
        for (const UiVertex& v : mesh.vertices) {
            const float r = std::hypot(v.x, v.y);
            // Alpha 0 marks the rim's outer edge; the r > 1 test keeps a vertex at the centre from
            // being taken for the inner edge.
            if (v.a == 0) outer = std::max(outer, r);
            else if (r > 1) inner = std::min(inner, r);
        }
        // At 0.5 pixels per unit the rim must be 2 units wide, at 4 only 0.25; the product is 1
        // pixel either way.
        EXPECT_NEAR((outer - inner) * pixelsPerUnit, 1, 0.05f) << pixelsPerUnit;
    }
    EXPECT_GE(CanvasMesh::CircleSegments(400), CanvasMesh::CircleSegments(20));
    EXPECT_EQ(CanvasMesh::CircleSegments(400) % 4, 0);
}

}  // namespace
}  // namespace bassline
