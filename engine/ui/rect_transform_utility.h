#pragma once
#include "engine/core/math.h"

namespace bassline {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The world point on the plane of `rect` under the screen point, seen by `camera`; with no
    // camera (a screen canvas) the point straight behind the screen point. False when the
    // plane is edge-on or behind the camera; `world` is then left alone.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector3& world);
    // Whether the screen point falls inside the rectangle (edges included).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera);
};

}  // namespace bassline
