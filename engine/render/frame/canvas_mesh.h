#pragma once
// The triangles of canvas elements, as the canvas pass draws them in one go. Shapes are cut in
// geometry rather than in the fragment shader: a circle, ring or rounded rectangle is a fan of
// triangles inside a one-pixel rim that fades out, so a large panel costs no more per pixel
// than a plain rectangle, and every element, glyphs included, uses one cheap shader.
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"

namespace bassline {

struct UiVertex {
    float x, y, z;
    float u, v;  // in the glyph atlas (shapes use its full-coverage block)
    float r, g, b, a;
};

struct ImageGeometry {
    ImageShape shape = ImageShape::Rect;
    Rect rect;  // in the element's own space
    float cornerRadius = 0;
    float ringThickness = 0;
};

class CanvasMesh {
public:
    std::vector<UiVertex> vertices;

    void Clear() { vertices.clear(); }
    // A filled shape over its rectangle, placed by `toWorld`; `pixelsPerUnit`: how many pixels
    // of the screen one unit of the element's space covers, so that the soft rim is one pixel.
    void AddImage(const ImageGeometry& image, const Matrix4& toWorld, float pixelsPerUnit, const Color& color, Vector2 white);
    // Segments around a full circle of `radiusPixels`, so that no chord strays a quarter pixel.
    static int CircleSegments(float radiusPixels);

private:
    struct PathPoint {
        Vector2 position;
        Vector2 normal;  // outward, unit
    };
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector4& ca, const Vector4& cb,
                  const Vector4& cc, Vector2 uv);
    // The closed outline filled from `centre`, with a rim from `inset` inside to `inset` outside.
    void AddFilledPath(const std::vector<PathPoint>& path, Vector2 centre, float inset, const Matrix4& toWorld,
                       const Color& color, Vector2 white);
    std::vector<PathPoint> path_;
};

}  // namespace bassline
