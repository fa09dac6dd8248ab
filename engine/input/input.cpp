#include "engine/input/input.h"

#include <algorithm>

namespace bassline {
namespace {

struct Finger {
    int id = 0;
    Vector2 position{0, 0};
    Vector2 previous{0, 0};
    bool began = false;
    bool ended = false;
    bool moved = false;
};

struct State {
    std::vector<InputEvent> queue;
    std::vector<Finger> fingers;  // down or lifted this frame, in the order they went down
    std::vector<int> ignored;     // went down while multi-touch was off and another finger counted
    std::vector<Input::Tap> ignoredDown;  // where each of those went down (upPosition unset yet)
    std::vector<Input::Tap> taps;         // those lifted this frame
    int pointerFinger = -1;       // the finger the pointer follows; -1 while none is down
    bool held = false;
    bool down = false;
    bool up = false;
    Vector2 position{0, 0};
    Vector2 previous{0, 0};
    Vector2 delta{0, 0};
    std::vector<std::string> keys;
};

State& S() {
    static State state;
    return state;
}

// Skips a lifted finger, so the same id can go down again in the frame of its release and get a
// new entry.
Finger* Find(State& s, int id) {
    for (Finger& f : s.fingers)
        if (f.id == id && !f.ended) return &f;
    return nullptr;
}

bool Ignored(const State& s, int id) { return std::find(s.ignored.begin(), s.ignored.end(), id) != s.ignored.end(); }

// The end of a touch that counted for nothing: kept as a tap, where it went down and up.
void EndIgnored(State& s, int id, const Vector2& up) {
    std::erase(s.ignored, id);
    const auto down = std::find_if(s.ignoredDown.begin(), s.ignoredDown.end(), [id](const Input::Tap& t) { return t.fingerId == id; });
    if (down == s.ignoredDown.end()) return;
    s.taps.push_back({id, down->downPosition, up});
    s.ignoredDown.erase(down);
}

}  // namespace

bool Input::multiTouchEnabled = true;

void Input::Queue(const InputEvent& event) { S().queue.push_back(event); }
const std::vector<InputEvent>& Input::Queued() { return S().queue; }

void Input::Reset() {
    S() = State();
    multiTouchEnabled = true;
}

void Input::BeginFrame() {
    State& s = S();
    s.down = s.up = false;
    s.keys.clear();
    s.taps.clear();
    s.previous = s.position;
    std::erase_if(s.fingers, [](const Finger& f) { return f.ended; });
    for (Finger& f : s.fingers) {
        f.began = f.moved = false;
        f.previous = f.position;
    }
    // A press and its release in one frame still show as a down this frame and an up next.
    std::vector<InputEvent> events;
    events.swap(s.queue);
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        switch (e.kind) {
            case InputEvent::Kind::Down: {
                if (Find(s, e.fingerId) || Ignored(s, e.fingerId)) break;
                const bool anotherCounts = std::any_of(s.fingers.begin(), s.fingers.end(), [](const Finger& f) { return !f.ended; });
                if (!multiTouchEnabled && anotherCounts) {
                    s.ignored.push_back(e.fingerId);
                    s.ignoredDown.push_back({e.fingerId, e.position, e.position});
                    break;
                }
                s.fingers.push_back({e.fingerId, e.position, e.position, true, false, false});
                if (s.pointerFinger < 0) {
                    s.pointerFinger = e.fingerId;
                    s.held = s.down = true;
                    s.position = s.previous = e.position;
                }
                break;
            }
            case InputEvent::Kind::Move: {
                if (Ignored(s, e.fingerId)) break;
                Finger* f = Find(s, e.fingerId);
                if (f) {
                    if (e.position != f->position) f->moved = true;
                    f->position = e.position;
                }
                // The pointer follows its finger, or a mouse moving with no button held.
                if (f ? e.fingerId == s.pointerFinger : s.pointerFinger < 0) s.position = e.position;
                break;
            }
            case InputEvent::Kind::Up: {
                if (Ignored(s, e.fingerId)) {
                    EndIgnored(s, e.fingerId, e.position);
                    break;
                }
                Finger* f = Find(s, e.fingerId);
                if (!f) break;
                if (f->began) {  // released in the frame it went down: keep the release for next frame
                    s.queue.insert(s.queue.end(), events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
                    i = events.size();
                    break;
                }
                f->ended = true;
                if (e.position != f->position) f->moved = true;
                f->position = e.position;
                if (e.fingerId == s.pointerFinger) {
                    s.pointerFinger = -1;
                    s.held = false;
                    s.up = true;
                    s.position = e.position;
                }
                break;
            }
            case InputEvent::Kind::Key: s.keys.push_back(e.key); break;
        }
    }
    s.delta = s.position - s.previous;
}

const std::vector<Input::Tap>& Input::otherFingerTaps() { return S().taps; }

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
Vector2 Input::mousePosition() { return S().position; }

float Input::GetAxis(std::string_view name) {
    // Pointer movement this frame, scaled as a desktop mouse axis (about 0.05 per pixel).
    constexpr float kPixelsToAxis = 0.05f;
    // A move of 20 pixels to the right gives 1.
    if (name == "Mouse X") return S().delta.x * kPixelsToAxis;
    if (name == "Mouse Y") return S().delta.y * kPixelsToAxis;
    return 0;
}

int Input::touchCount() { return static_cast<int>(S().fingers.size()); }

Touch Input::GetTouch(int index) {
    const State& s = S();
    Touch t;
    // Out of range gives a default Touch, whose phase is Began, so callers need to check
    // touchCount first.
    if (index < 0 || index >= static_cast<int>(s.fingers.size())) return t;
    const Finger& f = s.fingers[static_cast<size_t>(index)];
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaPosition = f.position - f.previous;
    // The first match wins: a finger that went down and moved in one frame is Began. Its release
    // waits a frame, so Began and Ended never meet.
    t.phase = f.began ? TouchPhase::Began : f.ended ? TouchPhase::Ended : f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
    return t;
}

bool Input::GetKeyDown(std::string_view key) {
    const auto& keys = S().keys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace bassline
