#pragma once
// Builds small canvases in code for the UI tests.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"

namespace bassline::test {

// Records the pointer events it receives as "down x y", "drag x y", "up x y".
class PointerRecorder : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    std::vector<std::string> events;
    void OnPointerDown(const PointerEventData& e) override { Add("down", e); }
    void OnDrag(const PointerEventData& e) override { Add("drag", e); }
    void OnPointerUp(const PointerEventData& e) override { Add("up", e); }

private:
    void Add(const char* kind, const PointerEventData& e) {
        events.push_back(std::string(kind) + " " + std::to_string(static_cast<int>(e.position.x)) + " " +
                         std::to_string(static_cast<int>(e.position.y)));
    }
};

inline Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* object = RectTransform::CreateObject(name);
    auto* canvas = object->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->UpdateLayout();
    return canvas;
}

// An element anchored at its parent's bottom-left corner: on a 1080 x 1920 screen canvas its
// rectangle is (x, y, w, h) in pixels.
inline GameObject* MakeElement(const std::string& name, Transform* parent, Rect r, bool image = true) {
    GameObject* object = RectTransform::CreateObject(name, parent);
    auto* rect = static_cast<RectTransform*>(object->transform());
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({r.width, r.height});
    rect->SetAnchoredPosition({r.x, r.y});
    if (image) object->AddComponent<Image>();
    return object;
}

inline RectTransform* RectOf(GameObject* object) { return static_cast<RectTransform*>(object->transform()); }

}  // namespace bassline::test
