#pragma once
// Pointer event handlers a behaviour implements. The UI system calls them on the nearest object,
// from the element under the pointer up through its parents, whose enabled behaviours have one.
#include "engine/ui/pointer_event_data.h"

namespace bassline {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

// Every frame the pointer moves while pressed, on the element the press began on.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

// When the press ends, on the element the press began on, wherever the pointer is.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace bassline
