#pragma once
// This frame's input: pointer buttons and position (pixels, origin bottom-left), touches,
// keys and the horizontal mouse axis. The platform (or a script) queues events; the frame
// loop turns them into this state at the start of each frame.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace bassline {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
    enum class Kind { Down, Move, Up, Key };
    Kind kind;
    Vector2 position{0, 0};  // pixels, origin bottom-left
    std::string key;
    int fingerId = 0;  // the mouse is finger 0
};

class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static float GetAxis(std::string_view name);  // "Mouse X", "Mouse Y"
    // Fingers down, and those lifted this frame, in the order they went down.
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(std::string_view key);
    // Off: the first finger down is the only one until it lifts; fingers that go down meanwhile
    // change nothing for their whole touch. The pointer (mouse button 0, mousePosition, the
    // "Mouse X" axis) follows the first finger down either way.
    static bool multiTouchEnabled;
    // With multi-touch off, the touches of fingers that went down while another counted, ended
    // this frame: where each went down and where it lifted. They move nothing, but the UI lets
    // such a tap press a button (a HUD button tapped by a second finger while the first walks).
    struct Tap {
        int fingerId = 0;
        Vector2 downPosition{0, 0};
        Vector2 upPosition{0, 0};
    };
    static const std::vector<Tap>& otherFingerTaps();

    // The queue the platform and scripts feed; consumed by BeginFrame.
    static void Queue(const InputEvent& event);
    // The events queued so far for the coming frame, in order.
    static const std::vector<InputEvent>& Queued();
    static void BeginFrame();
    static void Reset();
};

}  // namespace bassline
