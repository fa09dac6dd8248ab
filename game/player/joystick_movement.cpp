/*
 * Runs an on-screen stick that appears under the finger. A press shows both parts there and
 * records the centre, drags measure from that centre to set joystickVector and move the inner
 * part, and a release zeroes the vector and hides both parts.
 */
#include "game/player/joystick_movement.h"

#include "engine/core/game_object.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "game/utility/manager_registration.h"

namespace bassline {
namespace {

void Place(GameObject* object, const Vector2& at, float depth) {
    if (object) object->transform()->SetPosition(Vector3(at.x, at.y, depth));
}

}  // namespace

void JoystickMovement::Awake() { RegisterKeepFirst(Instance, this); }

void JoystickMovement::Start() {
    if (outerJoystick) {
        const Vector3 p = outerJoystick->transform()->position();
        // Taken before a press moves the ring; OnPointerUp returns both parts to this point.
        joystickOriginalPos = {p.x, p.y};
        auto* ring = dynamic_cast<RectTransform*>(outerJoystick->transform());
        const float height = ring ? ring->rect().height : 0;
        Transform* first = transform()->GetChild(0);
        const float scaleX = first ? first->localScale().x : 1;
        // Half the ring's height, scaled by the first child: 200 at scale 1.5 gives 150. Without a
        // RectTransform the radius is 0 and the inner part stays at the centre.
        joystickRadius = height * scaleX * 0.5f;
    }
}

void JoystickMovement::OnPointerDown(const PointerEventData& eventData) {
    const Vector2 pointer = eventData.position;  // where the finger went down
    for (GameObject* part : {innerJoystick.get(), outerJoystick.get()}) {
        if (!part) continue;
        part->SetActive(true);
        Place(part, pointer, part->transform()->position().z);
    }
    joystickTouchPos = pointer;
}

void JoystickMovement::OnDrag(const PointerEventData& eventData) {
    const Vector2 d = eventData.position - joystickTouchPos;
    const float length = glm::length(d);
    // Either zero or unit length, so it carries direction but not distance. The threshold avoids
    // dividing by zero. A drag of (30, 40) has length 50 and gives (0.6, 0.8); with a radius of 30
    // the inner part sits at (18, 24) from the centre.
    joystickVector = length < 0.00001f ? Vector2(0, 0) : d / length;
    Place(innerJoystick.get(), joystickTouchPos + joystickVector * std::min(length, joystickRadius), 0);
}

void JoystickMovement::OnPointerUp(const PointerEventData&) {
    joystickVector = {0, 0};
    for (GameObject* part : {innerJoystick.get(), outerJoystick.get()}) {
        if (!part) continue;
        Place(part, joystickOriginalPos, 0);
        part->SetActive(false);
    }
}

}  // namespace bassline
