#include "game/ui/target_indicator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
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
    rectTransform = dynamic_cast<RectTransform*>(transform());
    Pulsate();
}

void TargetIndicator::InitialiseTargetIndicator(GameObject* target_, Camera* mainCamera_, Canvas* canvas) {
    target = target_;
    mainCamera = mainCamera_;
    canvasRect = canvas ? canvas->rectTransform() : nullptr;
}

void TargetIndicator::Pulsate() {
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
        destination = WholeOnScreen(Vector3(p.x, p.y, 0));
    } else {
        destination = OutOfRangeindicatorPositionB(p);
        targetOutOfSight(true, destination);
    }
    const float t = std::min(1.0f, std::max(0.0f, Time::deltaTime() * kFollowRate));
    const Vector3 position = transform()->position();
    transform()->SetPosition(position + (destination - position) * t);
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
        const float a = std::atan2(d.y, d.x);
        x = Sign(d.x) * (w / 2 - o) * s.x;
        y = x * std::tan(a);
    } else {
        // Through the top or the bottom (also when d is zero: the top centre).
        const float b = d.x == 0 && d.y == 0 ? 0.0f : std::atan2(-d.x, d.y);
        y = Sign(d.y) * (h / 2 - o) * s.y;
        x = -y * std::tan(b);
    }
    return Vector3(x, y, 0) + c;
}

Vector3 TargetIndicator::WholeOnScreen(Vector3 onScreen) const {
    const RectTransform* canvas = canvasRect.get();
    const Image* marker = InScreenTargetIndicator.get();
    const auto* own = rectTransform.get();
    if (!canvas || !marker || !own) return onScreen;
    // The marker's reach about the indicator's own point, from every drawn part of it, in screen
    // pixels: as laid out, without the pulse (which only swells it a tenth).
    const Vector3 at = own->position();
    Rect reach;
    bool any = false;
    for (const Graphic* part : marker->gameObject()->GetComponentsInChildren<Graphic>()) {
        const auto* box = dynamic_cast<const RectTransform*>(part->transform());
        if (!box) continue;
        const Rect r = box->ScreenRect();
        const float scale = std::max(std::abs(own->localScale().x), 1e-6f);
        const Rect relative{(r.x - at.x) / scale, (r.y - at.y) / scale, r.width / scale, r.height / scale};
        if (!any) {
            reach = relative;
            any = true;
            continue;
        }
        const float x0 = std::min(reach.x, relative.x), y0 = std::min(reach.y, relative.y);
        const float x1 = std::max(reach.x + reach.width, relative.x + relative.width);
        const float y1 = std::max(reach.y + reach.height, relative.y + relative.height);
        reach = {x0, y0, x1 - x0, y1 - y0};
    }
    if (!any) return onScreen;
    constexpr float kPulse = 1.1f;  // the pulse's largest swell
    const float s = canvas->localScale().x;
    const float width = canvas->rect().width * s, top = (canvas->rect().height - topInset) * s;
    const float left = -reach.x * kPulse, right = width - (reach.x + reach.width) * kPulse;
    const float bottom = -reach.y * kPulse, high = top - (reach.y + reach.height) * kPulse;
    if (left <= right) onScreen.x = std::clamp(onScreen.x, left, right);
    if (bottom <= high) onScreen.y = std::clamp(onScreen.y, bottom, high);
    return onScreen;
}

void TargetIndicator::targetOutOfSight(bool oos, const Vector3&) {
    outOfSight_ = oos;
    Show(OffScreenTargetIndicator.get(), oos);
    Show(InScreenTargetIndicator.get(), !oos && showsInScreen);
}

}  // namespace bassline
