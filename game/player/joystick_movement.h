#pragma once
// The floating touch joystick: shown where the finger goes down, its knob follows the finger up
// to a fixed radius, hidden again when the finger lifts. Positions are screen pixels.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_handlers.h"

namespace bassline {

class JoystickMovement : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    static inline Ref<JoystickMovement> Instance;

    Ref<GameObject> innerJoystick;  // the knob
    Ref<GameObject> outerJoystick;  // the ring; its rectangle's height sets the radius
    Vector2 joystickVector{0, 0};   // unit length while the finger is off the touch-down point
    std::string description;        // a note for designers
    Vector2 joystickTouchPos{0, 0};
    Vector2 joystickOriginalPos{0, 0};
    float joystickRadius = 0;

    void Awake() override;
    void Start() override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    bool IsMoving() const { return std::abs(joystickVector.x) + std::abs(joystickVector.y) != 0; }

    template <class V>
    void Visit(V& v) {
        v("innerJoystick", innerJoystick);
        v("outerJoystick", outerJoystick);
        v("joystickVector", joystickVector);
        v("description", description);
        v("joystickTouchPos", joystickTouchPos);
        v("joystickOriginalPos", joystickOriginalPos);
        v("joystickRadius", joystickRadius);
    }
};

}  // namespace bassline
