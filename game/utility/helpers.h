#pragma once
#include "engine/core/math.h"

namespace bassline {

class RectTransform;

class Helpers {
public:
    // The element's position taken as a screen point, carried onto the plane of its rectangle
    // as the main camera sees it; x and y of that world point. (0, 0) when the plane is not
    // seen from there.
    static Vector2 GetWorldPositionOfCanvasElement(const RectTransform& element);
};

}  // namespace bassline
