#include "game/ui/hint_card.h"

#include <cmath>

#include "engine/content/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace bassline {
namespace {
constexpr float kPopScale = 0.85f;
constexpr float kPopSeconds = 0.25f;
}  // namespace

// A line too wide for the card is set smaller rather than run out of it.
void HintCard::Fit(const std::string& text) {
    Text* words = line.get();
    if (!words) return;
    if (fontSize_ <= 0) fontSize_ = words->fontSize;
    words->text = text;
    words->fontSize = fontSize_;
    const auto* box = dynamic_cast<const RectTransform*>(words->transform());
    const float room = box ? box->rect().width : 0;
    const float wide = words->Layout().width;
    if (room > 0 && wide > room) words->fontSize = fontSize_ * room / wide;
}

void HintCard::Place(bool top) {
    RectTransform* box = card.get();
    if (!box) return;
    atTop = top;
    const Vector2 anchor(0.5f, top ? 1.0f : 0.0f);
    if (box->anchorMin() != anchor) box->SetAnchorMin(anchor);
    if (box->anchorMax() != anchor) box->SetAnchorMax(anchor);
    const Vector2 at(0, top ? -topY : bottomY);
    if (box->anchoredPosition() != at) box->SetAnchoredPosition(at);
}

bool HintCard::Covers(const std::vector<Vector3>& points) const {
    const RectTransform* box = card.get();
    const Camera* camera = Camera::main();
    if (!box || !camera || !box->gameObject()->activeInHierarchy()) return false;
    const Rect on = box->ScreenRect();
    // Canvas units to pixels: the card's own rectangle against its size on the screen.
    const float scale = box->rect().width > 0 ? on.width / box->rect().width : 1.0f;
    const float margin = clearance * scale;
    for (const Vector3& point : points) {
        const Vector3 p = camera->WorldToScreenPoint(point);
        if (p.z <= 0) continue;  // behind the camera: nowhere on the screen
        if (p.x >= on.x - margin && p.x <= on.x + on.width + margin && p.y >= on.y - margin &&
            p.y <= on.y + on.height + margin)
            return true;
    }
    return false;
}

void HintCard::Show(const std::string& text, const std::vector<Vector3>& points) {
    RectTransform* box = card.get();
    if (!box) return;
    GameObject* shown = box->gameObject();
    if (text.empty()) {
        if (shown->activeSelf()) shown->SetActive(false);
        shownLine.clear();
        return;
    }
    const bool fresh = text != shownLine || !shown->activeSelf();
    if (fresh) {
        Fit(text);
        shownLine = text;
        if (!shown->activeSelf()) shown->SetActive(true);
        Place(false);  // a new line starts at the bottom, where the eye expects it
    }
    // Moves only when where it stands covers a point and the other place does not.
    if (Covers(points)) {
        const bool was = atTop;
        Place(!was);
        if (Covers(points)) Place(was);
    }
    if (fresh) {
        pop_.Kill();
        pop_ = Tween::Scale(box, kPopScale, kPopSeconds).From().SetEase(Ease::OutBack).SetLink(shown);
    }
}

void HintCard::Validate(const FieldReader& reader) const {
    auto distance = [&reader](const char* field, float value) {
        if (!std::isfinite(value) || value < 0) reader.Fail(field, "must be a number, 0 or more");
    };
    distance("bottomY", bottomY);
    distance("topY", topY);
    distance("clearance", clearance);
}

}  // namespace bassline
