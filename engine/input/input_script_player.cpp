/*
 * Feeds a loaded script to Input::Queue during the Input phase. next_ only moves forward, so each
 * event is queued once, and several that are due in one frame go in together, in script order.
 */
#include "engine/input/input_script_player.h"

#include "engine/core/screen.h"
#include "engine/core/time.h"

namespace bassline {

// On a screen 720 pixels wide, x 540 of 1080 becomes 360.
Vector2 InputScriptPlayer::ToScreen(const Vector2& reference) {
    return {reference.x * static_cast<float>(Screen::width()) / static_cast<float>(Screen::kReferenceWidth),
            reference.y * static_cast<float>(Screen::height()) / static_cast<float>(Screen::kReferenceHeight)};
}

void InputScriptPlayer::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    // A little slack so an event written at a frame's time is not put off by rounding.
    constexpr double kSlack = 1e-4;
    const double now = EngineCore::Get().time().unscaledTime;
    const auto& events = script_.events();
    for (; next_ < events.size() && events[next_].time <= now + kSlack; ++next_) {
        InputEvent e = events[next_].event;
        if (e.kind == InputEvent::Kind::Down || e.kind == InputEvent::Kind::Move) {
            e.position = ToScreen(e.position);
            // Kept in screen pixels, ready for the Up, which has no position.
            fingers_[e.fingerId] = e.position;
        } else if (e.kind == InputEvent::Kind::Up) {
            e.position = fingers_[e.fingerId];
        }
        Input::Queue(e);
    }
}

}  // namespace bassline
