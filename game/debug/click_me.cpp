/*
 * Polls the primary button and, on a press whose camera ray meets this object's collider, raises
 * the event channel and shrinks the object. The hit test measures the ray against this one
 * collider, so an object in front does not block the press.
 */
#include "game/debug/click_me.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape_overlap.h"
#include "engine/render/camera.h"

namespace bassline {

void ClickMe::Update() {
    if (Input::GetMouseButtonDown(0) && IsUnderPointer(Input::mousePosition())) OnPointerDownOnCollider();
}

bool ClickMe::IsUnderPointer(const Vector2& screenPoint) const {
    const Camera* camera = Camera::main();
    const Collider* collider = gameObject()->GetComponent<Collider>();
    if (!camera || !collider || !collider->isActiveAndEnabled()) return false;
    // The ray as a segment up to the far plane, measured against the volume.
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    const Vector3 a = ray.origin;
    const Vector3 b = ray.GetPoint(camera->farClipPlane);
    const WorldShape shape = collider->worldShape();
    // Squared distances are compared with the squared radius, which needs no root: a radius of 0.5
    // is hit at a squared distance up to 0.25.
    switch (shape.kind) {
        case ShapeKind::Sphere: return PointSegmentDistanceSquared(shape.center, a, b) <= shape.radius * shape.radius;
        case ShapeKind::Box: return SegmentBoxDistanceSquared(a, b, shape, 0) <= 0;
        case ShapeKind::Capsule:
            return SegmentSegmentDistanceSquared(a, b, shape.segmentA, shape.segmentB) <= shape.radius * shape.radius;
    }
    return false;
}

void ClickMe::OnPointerDownOnCollider() {
    if (OnZunnUp) OnZunnUp->InvokeEvent();
    // Presses compound: two of them leave 0.81 of the starting scale.
    transform()->SetLocalScale(transform()->localScale() * 0.9f);
}

}  // namespace bassline
