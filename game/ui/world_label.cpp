#include "game/ui/world_label.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace bassline {
namespace {

constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;
// A standing figure, as far as hiding it goes: its height and width in metres.
constexpr float kFigureHeight = 1.9f, kFigureWidth = 0.7f;
// A figure counts as behind the label when it stands this much farther from the camera.
constexpr float kBehind = 0.3f;
// Only figures this near the label on the floor can stand behind it on the screen: the others
// are not projected at all.
constexpr float kNearby = 3.5f;

// The heads-up display's scale on this screen (its canvases match width and height evenly).
float ScreenScale() {
    return std::sqrt(static_cast<float>(Screen::width()) / kReferenceWidth * static_cast<float>(Screen::height()) /
                     kReferenceHeight);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void WorldLabel::Awake() {
    canvas_ = gameObject()->GetComponent<Canvas>();
    placedScale_ = transform()->localScale();
    smallestFont_ = 0;
    for (const Text* text : gameObject()->GetComponentsInChildren<Text>(true))
        if (text->fontSize > 0 && (smallestFont_ == 0 || text->fontSize < smallestFont_)) smallestFont_ = text->fontSize;
}

float WorldLabel::ReferencePixelsPerUnit(const Camera& camera, float depth) {
    const float halfHeight = depth * std::tan(glm::radians(camera.verticalFieldOfView()) / 2);
    return static_cast<float>(Screen::height()) / (2 * halfHeight) / ScreenScale();
}

Rect WorldLabel::ScreenRect() const {
    const auto* rect = dynamic_cast<const RectTransform*>(transform());
    return rect && Camera::main() ? rect->ScreenRect() : Rect{};
}

bool WorldLabel::AFigureStandsBehind(const Camera& camera, float depth) const {
    const RenderWorld* world = RenderWorld::Get();
    if (!world) return false;
    const Rect label = ScreenRect();
    const Vector3 here = transform()->position();
    for (const BlobShadow* figure : world->blobShadows.items()) {
        const Vector3 feet = figure->transform()->position();
        if (std::abs(feet.x - here.x) > kNearby || std::abs(feet.z - here.z) > kNearby) continue;
        const Vector3 foot = camera.WorldToScreenPoint(feet);
        if (foot.z <= depth + kBehind) continue;
        const Vector3 head = camera.WorldToScreenPoint(feet + Vector3(0, kFigureHeight, 0));
        const float halfWidth = kFigureWidth * 0.5f * ReferencePixelsPerUnit(camera, foot.z) * ScreenScale();
        const Rect body{std::min(foot.x, head.x) - halfWidth, std::min(foot.y, head.y), std::abs(head.x - foot.x) + 2 * halfWidth,
                        std::abs(head.y - foot.y)};
        if (Overlap(label, body)) return true;
    }
    return false;
}

void WorldLabel::LateUpdate() {
    const Camera* camera = Camera::main();
    if (!camera || smallestFont_ <= 0) return;
    const float depth = camera->WorldToScreenPoint(transform()->position()).z;
    if (depth <= camera->nearClipPlane) return;  // behind the camera: nothing to size
    // Square to the view, as the heads-up display is: never stretched by a slant.
    transform()->SetRotation(camera->transform()->rotation());
    // The smallest text as the label was placed, measured where it stands (off the middle of
    // the screen the view stretches it), then held between the two heights.
    const Vector3 at = transform()->position();
    const Vector3 up = camera->transform()->rotation() * Vector3(0, smallestFont_ * std::abs(placedScale_.y), 0);
    const float placed =
        glm::length(Vector2(camera->WorldToScreenPoint(at + up)) - Vector2(camera->WorldToScreenPoint(at))) / ScreenScale();
    if (placed > 0) {
        const float shown = std::clamp(placed, minTextPixels, std::max(minTextPixels, maxTextPixels));
        sizeScale = shown / placed;
        smallestText = shown;
        transform()->SetLocalScale(placedScale_ * sizeScale);
    }
    figureBehind = AFigureStandsBehind(*camera, depth);
    if (Canvas* canvas = canvas_.get()) {
        const float goal = figureBehind ? fadedAlpha : 1.0f;
        const float t = 1.0f - std::exp(-fadeRate * Time::deltaTime());
        canvas->alpha = std::clamp(canvas->alpha + (goal - canvas->alpha) * t, 0.0f, 1.0f);
    }
}

void WorldLabel::Validate(const FieldReader& reader) const {
    if (!(minTextPixels > 0)) reader.Fail("minTextPixels", "must be above 0");
    if (!(maxTextPixels >= minTextPixels)) reader.Fail("maxTextPixels", "must be at least minTextPixels");
    if (!(fadedAlpha >= 0 && fadedAlpha <= 1)) reader.Fail("fadedAlpha", "must lie between 0 and 1");
    if (!(fadeRate > 0)) reader.Fail("fadeRate", "must be above 0");
}

}  // namespace bassline
