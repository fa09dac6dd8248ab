#pragma once
// Lays out the canvases and turns the pointer into UI events: down on the topmost raycast
// target under the pointer (later canvases by sorting order and later siblings on top), drag
// and up on the element the press began on, and a click when the press ends over the same
// button it began on.
#include <vector>

#include "engine/core/engine_core.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace bassline {

class Button;
class Canvas;
class GameObject;
class Graphic;

class UISystem : public EngineSystem {
public:
    void OnPhase(FramePhase phase) override;
    void OnSceneLoaded(Scene&) override { LayoutAll(); }

    // The topmost raycast target under a screen point; null when there is none.
    static Graphic* Raycast(const Vector2& screenPoint);
    // Root canvases from the top of the screen down.
    static std::vector<Canvas*> CanvasesTopFirst();
    void LayoutAll();

    bool pressing() const { return pressing_; }

private:
    void Press(const Vector2& position);
    void Drag(const Vector2& position);
    void Release(const Vector2& position);
    void TakeUpHeldPress();

    bool pressing_ = false;
    Vector2 pressPosition_{0, 0};
    Vector2 lastPosition_{0, 0};
    Ref<GameObject> pressed_;  // the element the press began on
    Ref<GameObject> downTarget_;
    Ref<GameObject> dragTarget_;
    Ref<GameObject> upTarget_;
    Ref<Button> button_;
};

}  // namespace bassline
