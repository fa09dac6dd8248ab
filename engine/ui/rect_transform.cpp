/*
 * Places rectangles relative to their parents by keeping the local position as the stored truth
 * and remembering the anchor point it was laid out against. A change to anchors, pivot or size
 * triggers a relayout, which shifts the position by the anchor point's movement and then recurses
 * into child rectangles. Sizes are not cached: each query works them out from the parent's
 * rectangle. World corners and screen bounds build on that result.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <memory>

#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace bassline {

GameObject* RectTransform::CreateObject(std::string name, Transform* parent) {
    EngineCore& engine = EngineCore::Get();
    Scene* scene = parent ? parent->gameObject()->scene() : &engine.world().activeScene();
    GameObject* object = engine.world().CreateObject(std::move(name), scene, parent, std::make_unique<RectTransform>(), false);
    static_cast<RectTransform*>(object->transform())->Relayout();
    return object;
}

Rect RectTransform::ParentRect() const {
    const auto* parentRect = dynamic_cast<const RectTransform*>(parent());
    return parentRect ? parentRect->rect() : Rect{};
}

Vector2 RectTransform::ComputeAnchorRef() const {
    // A driven canvas gets its position from the screen, so a zero reference keeps later relayouts
    // from shifting it.
    if (drivenByCanvas_) return {0, 0};
    const Rect p = ParentRect();
    const Vector2 lo = p.min() + anchorMin_ * p.size();
    const Vector2 hi = p.min() + anchorMax_ * p.size();
    return lo + (hi - lo) * pivot_;
}

// The size delta is added to the span between the anchors. With anchors 0 and 1 across a parent
// 400 wide, a delta of -20 gives a width of 380, and a pivot of 0.5 puts x at -190.
Rect RectTransform::rect() const {
    Vector2 size = sizeDelta_;
    if (!drivenByCanvas_) {
        const Rect p = ParentRect();
        size += (anchorMax_ - anchorMin_) * p.size();
    }
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::anchoredPosition() const { return Vector2(localPosition()) - anchorRef_; }

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    // Before the first layout the stored reference is still zero, so it is computed here for the
    // offset to count from the real anchor point.
    if (!laidOut_) Relayout();
    const Vector3 local = localPosition();
    SetLocalPosition(Vector3(anchorRef_ + v, local.z));
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    anchorMin_ = v;
    Relayout();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    anchorMax_ = v;
    Relayout();
}

void RectTransform::SetPivot(const Vector2& v) {
    pivot_ = v;
    Relayout();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    sizeDelta_ = v;
    Relayout();
}

void RectTransform::Relayout() {
    const Vector2 ref = ComputeAnchorRef();
    Transform* p = parent();
    // After a move to another parent the transform already holds the placement it should keep.
    const bool reparented = laidOut_ && laidOutParent_.get() != p;
    if (!reparented) {
        const Vector3 local = localPosition();
        // Shifting by the change keeps the anchored position. If a centred parent grows from 100
        // to 200 wide, a child anchored at its right edge sees the reference go from 50 to 100,
        // and a local x of 40 becomes 90, still 10 inside the edge.
        SetLocalPosition(Vector3(Vector2(local) + ref - anchorRef_, local.z));
    }
    // Recorded even after a reparent, so that the next relayout measures its shift from the new
    // parent.
    anchorRef_ = ref;
    laidOutParent_ = p;
    laidOut_ = true;
    for (Transform* child : children())
        if (auto* rect = dynamic_cast<RectTransform*>(child)) rect->Relayout();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    corners[0] = TransformPoint(Vector3(r.x, r.y, 0));
    corners[1] = TransformPoint(Vector3(r.x, r.y + r.height, 0));
    corners[2] = TransformPoint(Vector3(r.x + r.width, r.y + r.height, 0));
    corners[3] = TransformPoint(Vector3(r.x + r.width, r.y, 0));
}

Rect RectTransform::ScreenRect() const {
    Vector3 corners[4];
    GetWorldCorners(corners);
    const Canvas* canvas = Canvas::RootCanvasOf(*this);
    const Camera* camera = canvas ? canvas->eventCamera() : nullptr;
    if (canvas && canvas->renderMode == RenderMode::WorldSpace && camera)
        for (Vector3& c : corners) c = camera->WorldToScreenPoint(c);
    // Rotation or projection can reorder the corners, so the bounds take the minimum and maximum
    // over all four.
    Vector2 lo(corners[0]), hi(corners[0]);
    for (const Vector3& c : corners) {
        lo = glm::min(lo, Vector2(c));
        hi = glm::max(hi, Vector2(c));
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace bassline
