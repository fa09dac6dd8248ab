/*
 * Casts a ray from a screen point onto a rectangle's plane, and uses the hit to test whether the
 * point lies inside. Without a camera, the ray starts at the screen point and runs along z.
 */
#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace bassline {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& world) {
    const Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray{Vector3(screenPoint, 0), Vector3(0, 0, 1)};
    const Vector3 normal = rect.rotation() * Vector3(0, 0, -1);
    const float facing = glm::dot(normal, ray.direction);
    // Near zero the ray runs along the plane, and the division below would have no usable result.
    if (std::abs(facing) < 1e-6f) return false;
    const float distance = glm::dot(normal, rect.position() - ray.origin) / facing;
    // A screen canvas has no eye: any depth along the line counts.
    if (camera && distance < 0) return false;
    world = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    // In the rectangle's own space its rotation and scale are undone, so a plain axis-aligned test
    // is enough.
    return rect.rect().Contains(Vector2(rect.InverseTransformPoint(world)));
}

}  // namespace bassline
