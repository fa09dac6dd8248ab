#include "engine/input/input.h"

#include <algorithm>

namespace bassline {
namespace {

// One pointer (the mouse or the first finger) is all a phone game of this kind needs.
struct State {
    std::vector<InputEvent> queue;
    bool held = false;
    bool down = false;
    bool up = false;
    bool moved = false;
    Vector2 position{0, 0};
    Vector2 previous{0, 0};
    Vector2 delta{0, 0};
    std::vector<std::string> keys;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

bool Input::multiTouchEnabled = true;

void Input::Queue(const InputEvent& event) { S().queue.push_back(event); }

void Input::Reset() {
    S() = State();
    multiTouchEnabled = true;
}

void Input::BeginFrame() {
    State& s = S();
    s.down = s.up = s.moved = false;
    s.keys.clear();
    s.previous = s.position;
    // A press and its release in one frame still show as a down this frame and an up next.
    std::vector<InputEvent> events;
    events.swap(s.queue);
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        switch (e.kind) {
            case InputEvent::Kind::Down:
                if (s.held) break;
                s.held = s.down = true;
                s.position = s.previous = e.position;
                break;
            case InputEvent::Kind::Move:
                if (e.position != s.position) s.moved = true;
                s.position = e.position;
                break;
            case InputEvent::Kind::Up:
                if (!s.held) break;
                if (s.down) {  // released in the frame it went down: keep the release for next frame
                    s.queue.insert(s.queue.end(), events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
                    i = events.size();
                    break;
                }
                s.held = false;
                s.up = true;
                s.position = e.position;
                break;
            case InputEvent::Kind::Key: s.keys.push_back(e.key); break;
        }
    }
    s.delta = s.position - s.previous;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
Vector2 Input::mousePosition() { return S().position; }

float Input::GetAxis(std::string_view name) {
    // Pointer movement this frame, scaled as a desktop mouse axis (about 0.05 per pixel).
    constexpr float kPixelsToAxis = 0.05f;
    if (name == "Mouse X") return S().delta.x * kPixelsToAxis;
    if (name == "Mouse Y") return S().delta.y * kPixelsToAxis;
    return 0;
}

int Input::touchCount() {
    const State& s = S();
    return s.held || s.up ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    const State& s = S();
    Touch t;
    if (index != 0) return t;
    t.position = s.position;
    t.deltaPosition = s.delta;
    t.phase = s.down ? TouchPhase::Began : s.up ? TouchPhase::Ended : s.moved ? TouchPhase::Moved : TouchPhase::Stationary;
    return t;
}

bool Input::GetKeyDown(std::string_view key) {
    const auto& keys = S().keys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace bassline
