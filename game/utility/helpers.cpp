/*
 * Turns a canvas element's position into a world point through the main camera; `world` starts at
 * zero, the answer when the conversion fails.
 */
#include "game/utility/helpers.h"

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace bassline {

Vector2 Helpers::GetWorldPositionOfCanvasElement(const RectTransform& element) {
    Vector3 world(0, 0, 0);
    RectTransformUtility::ScreenPointToWorldPointInRectangle(element, Vector2(element.position()), Camera::main(), world);
    return Vector2(world);
}

}  // namespace bassline
