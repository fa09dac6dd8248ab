#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace bassline {
namespace {

template <class I>
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && b->isActiveAndEnabled() && dynamic_cast<I*>(b)) return true;
    }
    return false;
}

// The element itself or the nearest parent with an enabled handler of kind I.
template <class I>
GameObject* FindHandlerObject(GameObject* element) {
    for (Transform* t = element ? element->transform() : nullptr; t; t = t->parent())
        if (HasHandler<I>(*t->gameObject())) return t->gameObject();
    return nullptr;
}

Button* FindButton(GameObject* element) {
    for (Transform* t = element ? element->transform() : nullptr; t; t = t->parent())
        if (Button* b = t->gameObject()->GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

// Calls every enabled handler of kind I on the object; a handler may destroy or deactivate it.
template <class I, class Call>
void Execute(const Ref<GameObject>& target, Call&& call) {
    if (!target || !target->activeInHierarchy()) return;
    std::vector<Ref<Behaviour>> handlers;
    for (const auto& c : target->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && dynamic_cast<I*>(b)) handlers.emplace_back(b);
    for (const Ref<Behaviour>& h : handlers)
        if (h && h->isActiveAndEnabled()) call(*dynamic_cast<I*>(h.get()));
}

// Depth-first in drawing order: a parent before its children, earlier siblings first.
void CollectHits(Transform* t, const Vector2& point, const Camera* camera, Graphic*& top) {
    if (!t->gameObject()->activeInHierarchy()) return;
    for (Graphic* g : t->gameObject()->GetComponents<Graphic>()) {
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        const RectTransform* rect = g->rectTransform();
        if (rect && RectTransformUtility::RectangleContainsScreenPoint(*rect, point, camera)) top = g;
    }
    for (Transform* child : t->children()) CollectHits(child, point, camera, top);
}

}  // namespace

std::vector<Canvas*> UISystem::CanvasesTopFirst() {
    std::vector<Canvas*> canvases = Canvas::enabledRootCanvases();
    // Screen canvases over world canvases, then by sorting order; among equals the later one.
    auto rank = [](const Canvas* c) { return std::pair(c->renderMode == RenderMode::ScreenSpaceOverlay, c->sortingOrder); };
    std::stable_sort(canvases.begin(), canvases.end(), [&](const Canvas* a, const Canvas* b) { return rank(a) < rank(b); });
    std::reverse(canvases.begin(), canvases.end());
    return canvases;
}

Graphic* UISystem::Raycast(const Vector2& screenPoint) {
    for (Canvas* canvas : CanvasesTopFirst()) {
        const Camera* camera = canvas->eventCamera();
        if (canvas->renderMode == RenderMode::WorldSpace && !camera) continue;  // nothing sees it
        Graphic* top = nullptr;
        CollectHits(canvas->transform(), screenPoint, camera, top);
        if (top) return top;
    }
    return nullptr;
}

void UISystem::LayoutAll() {
    for (Canvas* canvas : Canvas::enabledRootCanvases()) canvas->UpdateLayout();
}

void UISystem::OnPhase(FramePhase phase) {
    // Laid out before first-frame steps read positions, and again before hit tests.
    if (phase == FramePhase::Input) LayoutAll();
    if (phase != FramePhase::UIEvents) return;
    LayoutAll();
    const Vector2 position = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        Press(position);
    } else if (pressing_ && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0))) {
        if (!pressed_ && Input::GetMouseButton(0)) TakeUpHeldPress();
        if (position != lastPosition_) Drag(position);
        if (Input::GetMouseButtonUp(0)) Release(position);
    }
    // Another finger's tap presses the button it went down and lifted on, and nothing else: it
    // never takes the pointer's press, drag or release (the first finger's walk goes on).
    for (const Input::Tap& tap : Input::otherFingerTaps()) {
        Graphic* down = Raycast(tap.downPosition);
        Button* button = FindButton(down ? down->gameObject() : nullptr);
        if (!button) continue;
        Graphic* up = Raycast(tap.upPosition);
        if (FindButton(up ? up->gameObject() : nullptr) == button) button->Press();
    }
}

void UISystem::Press(const Vector2& position) {
    Graphic* hit = Raycast(position);
    GameObject* element = hit ? hit->gameObject() : nullptr;
    pressing_ = true;
    pressPosition_ = lastPosition_ = position;
    pressed_ = element;
    downTarget_ = FindHandlerObject<IPointerDownHandler>(element);
    dragTarget_ = FindHandlerObject<IDragHandler>(element);
    upTarget_ = FindHandlerObject<IPointerUpHandler>(element);
    button_ = FindButton(element);
    const PointerEventData data{position, position, {0, 0}, 0, element};
    Execute<IPointerDownHandler>(downTarget_, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

// The finger went down on nothing, or on an element gone since (with its scene): once an
// element that takes presses lies under that first touch, it takes the press as if the finger
// had just gone down there, and the finger's way since is a drag. So a finger held through a
// scene load steers the new scene's joystick. A press taken up never clicks a button.
void UISystem::TakeUpHeldPress() {
    Graphic* hit = Raycast(pressPosition_);
    GameObject* element = hit ? hit->gameObject() : nullptr;
    if (!FindHandlerObject<IPointerDownHandler>(element) && !FindHandlerObject<IDragHandler>(element)) return;
    Press(pressPosition_);
    button_ = nullptr;
}

void UISystem::Drag(const Vector2& position) {
    const PointerEventData data{position, pressPosition_, position - lastPosition_, 0, pressed_.get()};
    lastPosition_ = position;
    Execute<IDragHandler>(dragTarget_, [&](IDragHandler& h) { h.OnDrag(data); });
}

void UISystem::Release(const Vector2& position) {
    pressing_ = false;
    const PointerEventData data{position, pressPosition_, position - lastPosition_, 0, pressed_.get()};
    Execute<IPointerUpHandler>(upTarget_, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The up handler may have changed the scene; look again at what is under the pointer now.
    if (Button* button = button_.get()) {
        Graphic* hit = Raycast(position);
        if (FindButton(hit ? hit->gameObject() : nullptr) == button) button->Press();
    }
    pressed_ = downTarget_ = dragTarget_ = upTarget_ = nullptr;
    button_ = nullptr;
}

}  // namespace bassline
