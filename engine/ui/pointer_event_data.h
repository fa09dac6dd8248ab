#pragma once
#include "engine/core/math.h"

namespace bassline {

class GameObject;

// One pointer event, in screen pixels from the bottom-left corner.
struct PointerEventData {
    Vector2 position{0, 0};       // now
    Vector2 pressPosition{0, 0};  // where the press began
    Vector2 delta{0, 0};          // since the last event of this press
    int button = 0;
    GameObject* pointerPress = nullptr;  // the element the press began on
};

}  // namespace bassline
