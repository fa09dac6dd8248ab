#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/color.h"

namespace bassline {

class Canvas;
class RectTransform;

// Something drawn on a canvas. A raycast target also catches the pointer, so the element (or
// the nearest handler above it) receives pointer events and blocks elements below.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The outermost canvas this graphic is drawn on; null outside any canvas.
    Canvas* canvas() const;

    template <class V>
    void Visit(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }
};

}  // namespace bassline
