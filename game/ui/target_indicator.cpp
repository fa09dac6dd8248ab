#include "game/ui/target_indicator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"

namespace bassline {
namespace {

constexpr float kFollowRate = 20;  // share of the gap closed per second, capped at all of it

float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

// Inset half-extent over the offset's size; infinite when the offset is 0 along that axis.
float Reach(float halfInset, float offset) {
    return offset == 0 ? std::numeric_limits<float>::infinity() : halfInset / std::fabs(offset);
}

void Show(Image* marker, bool shown) {
    if (marker && marker->gameObject()->activeSelf() != shown) marker->gameObject()->SetActive(shown);
}

}  // namespace

void TargetIndicator::Awake() {
    // Null when the object's transform is not a RectTransform.
    rectTransform = dynamic_cast<RectTransform*>(transform());
    Pulsate();
}

void TargetIndicator::InitialiseTargetIndicator(GameObject* target_, Camera* mainCamera_, Canvas* canvas) {
    target = target_;
    mainCamera = mainCamera_;
    canvasRect = canvas ? canvas->rectTransform() : nullptr;
}

void TargetIndicator::Pulsate() {
    // Ends the earlier endless pulse first, so that two never drive the same scale.
    pulse_.Kill();
    pulse_ = Tween::PunchScale(transform(), Vector3(0.1f, 0.1f, 0.1f), 0.6f, 10, 1)
                 .SetEase(Ease::OutExpo)
                 .SetLoops(-1);
}

void TargetIndicator::SetIndicatorPosition() {
    GameObject* object = target.get();
    Camera* camera = mainCamera ? mainCamera.get() : Camera::main();
    RectTransform* canvas = canvasRect.get();
    if (!object || !camera || !canvas) return;
    Vector3 p = camera->WorldToScreenPoint(object->transform()->position());
    const float scale = canvas->localScale().x;
    const float width = canvas->rect().width * scale;
    const float height = canvas->rect().height * scale;
    // Behind the camera the projection comes out mirrored through the screen's centre: turned
    // back, the edge marker points the way the target lies (the door behind the player, below).
    if (p.z < 0) {
        p.x = width - p.x;
        p.y = height - p.y;
    }
    Vector3 destination;
    if (p.y >= 0 && p.x >= 0 && p.z >= 0 && p.x <= width && p.y <= height) {
        targetOutOfSight(false, p);
        // Whole on the screen and below the top inset (the display's bar and counters).
        destination = KeptOnScreen(Vector3(p.x, p.y, 0), width, height - topInset * scale);
    } else {
        destination = OutOfRangeindicatorPositionB(p);
        targetOutOfSight(true, destination);
    }
    const float t = std::min(1.0f, std::max(0.0f, Time::deltaTime() * kFollowRate));
    const Vector3 position = transform()->position();
    transform()->SetPosition(position + (destination - position) * t);
}

// A target near an edge: the in-screen mark and its label pulled in, whole inside the screen's
// safe edge (with room for the mark's pulse, a tenth of its size).
Vector3 TargetIndicator::KeptOnScreen(Vector3 destination, float width, float height) const {
    const Image* image = InScreenTargetIndicator.get();
    if (!image) return destination;
    const GameObject* mark = image->gameObject();
    bool any = false;
    Vector2 low(0), high(0);
    for (const RectTransform* part : mark->GetComponentsInChildren<RectTransform>()) {
        const Rect r = part->ScreenRect();
        low = any ? glm::min(low, r.min()) : r.min();
        high = any ? glm::max(high, r.max()) : r.max();
        any = true;
    }
    if (!any) return destination;
    const Vector3 at = transform()->position();
    const Vector2 centre = (low + high) * 0.5f;
    const Vector2 half = (high - low) * 0.55f;
    const Vector2 offset = centre - Vector2(at.x, at.y);  // the mark's middle from the indicator's place
    const float edge = Screen::safeEdge();
    const auto keep = [edge](float value, float lowest, float highest) {
        return lowest <= highest ? std::clamp(value, lowest, highest) : (lowest + highest) * 0.5f;
    };
    destination.x = keep(destination.x, edge + half.x - offset.x, width - edge - half.x - offset.x);
    destination.y = keep(destination.y, edge + half.y - offset.y, height - edge - half.y - offset.y);
    return destination;
}

Vector3 TargetIndicator::OutOfRangeindicatorPositionB(Vector3 indicatorPosition) const {
    const RectTransform* canvas = canvasRect.get();
    if (!canvas) return Vector3(0, 0, 0);
    indicatorPosition.z = 0;
    const float w = canvas->rect().width;
    const float h = std::max(0.0f, canvas->rect().height - topInset);
    const Vector3 s = canvas->localScale();
    const float o = OutOfSightOffset;
    const Vector3 c = Vector3(w / 2, h / 2, 0) * s.x;
    const Vector2 d(indicatorPosition.x - c.x, indicatorPosition.y - c.y);
    const float divX = Reach(w / 2 - o, d.x);
    const float divY = Reach(h / 2 - o, d.y);
    float x = 0;
    float y = 0;
    if (divX < divY) {
        // Leaves through a side first: on the side, on the ray through d.
        const float a = Atan2(d.y, d.x);
        x = Sign(d.x) * (w / 2 - o) * s.x;
        y = x * Tan(a);
    } else {
        // Through the top or the bottom (also when d is zero: the top centre).
        const float b = d.x == 0 && d.y == 0 ? 0.0f : Atan2(-d.x, d.y);
        y = Sign(d.y) * (h / 2 - o) * s.y;
        x = -y * Tan(b);
    }
    return Vector3(x, y, 0) + c;
}

void TargetIndicator::targetOutOfSight(bool oos, const Vector3&) {
    outOfSight_ = oos;
    Show(OffScreenTargetIndicator.get(), oos);
    Show(InScreenTargetIndicator.get(), !oos && showsInScreen);
}

}  // namespace bassline
