/*
 * Turns the camera in answer to purchases. Each unlock event reaches Bought, which records the
 * pad, time and point, then may start TurnTo; PlayWin later reads that record to decide whether
 * Win runs. Both routines place the view through Frame and share `playing`, which keeps a second
 * turn from starting. After Win begins, `winShown` stays set, so later purchases are only
 * recorded.
 */
#include "game/ui/moments.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/events/event_manager.h"
#include "game/events/gameplay_events.h"
#include "game/growth/unlockable.h"
#include "game/player/camera_follow.h"
#include "game/ui/juice.h"

namespace bassline {

void Moments::ListenToGameplay() {
    // Only the address matters: it is the key under which the listener is removed and added again,
    // so a repeated call leaves one listener, not two.
    static const int owner = 0;
    GameplayEvents::OnUnlocked.RemoveAll(&owner);
    GameplayEvents::OnUnlocked.Add(&owner, [](const Unlockable& pad) {
        if (Moments* moments = instance.get()) moments->Bought(pad);
    });
}

void Moments::Awake() { instance = this; }

bool Moments::OnScreen(const Vector3& point) const {
    const Camera* camera = Camera::main();
    if (!camera) return true;  // nothing to turn
    const Vector3 p = camera->WorldToScreenPoint(point);
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // The cap at 0.45 keeps a band in the middle that counts as on screen. With 0.08 and a width
    // of 1000, x must lie from 80 to 920.
    const float m = std::clamp(screenMargin, 0.0f, 0.45f);
    return p.z > 0 && p.x >= m * w && p.x <= (1 - m) * w && p.y >= m * h && p.y <= (1 - m) * h;
}

// A purchase: what it bought and the pads it put on sale, the first of them out of sight gets
// the camera for a moment.
void Moments::Bought(const Unlockable& pad) {
    lastBought = pad.gameObject();
    lastBoughtAt = Time::time();
    lastBoughtPoint_ = (pad.unlockPosition ? pad.unlockPosition.get() : pad.transform())->position();
    // Checked after the record is made, so a purchase during a turn can still be the one PlayWin
    // shows.
    if (playing || winShown) return;
    std::vector<Vector3> opened{lastBoughtPoint_};
    for (const Ref<Unlockable>& next : pad.unlockChain) {
        const Unlockable* member = next.get();
        if (member && member->attachedUnlockType == EUnlockType::Unlockable && member->unlockPosition &&
            member->unlockPosition->gameObject()->activeInHierarchy())
            opened.push_back(member->unlockPosition->position());
    }
    for (const Vector3& at : opened)
        if (!OnScreen(at)) {
            StartCoroutine(TurnTo(at));
            return;
        }
}

// The view stands where the play camera would to frame the player at `point`.
void Moments::Frame(const Vector3& point) {
    GameObject* shown = view.get();
    const CameraFollow* camera = follow.get();
    if (!shown || !camera) return;
    // Height is dropped, so a raised point is framed as if it lay on the floor.
    shown->transform()->SetPosition(camera->GoalFor(Vector3(point.x, 0, point.z)));
    shown->transform()->SetRotation(EulerDegrees(camera->pitch, camera->yaw, 0));
    lookedAt.push_back(point);
    if (!shown->activeSelf()) shown->SetActive(true);
}

Routine Moments::TurnTo(Vector3 point) {
    playing = true;
    EventManager::InputDisableEvent();
    Frame(point);
    co_await WaitForSeconds(unlockHold);
    if (GameObject* shown = view.get()) shown->SetActive(false);
    EventManager::InputEnabledEvent();
    playing = false;
}

bool Moments::PlayWin(std::function<void()> showCard) {
    if (winShown || !lastBought || lastBoughtAt < 0 || Time::time() - lastBoughtAt > winWindow) return false;
    // The win's moment replaces any turn in progress; the input stays off, the level is over.
    StopAllCoroutines();
    StartCoroutine(Win(lastBoughtPoint_, std::move(showCard)));
    return true;
}

Routine Moments::Win(Vector3 point, std::function<void()> showCard) {
    winShown = true;
    // A turn cut short by PlayWin never reached its InputEnabledEvent, so input is already off and
    // must not be disabled a second time.
    const bool wasPlaying = playing;
    playing = true;
    if (!wasPlaying) EventManager::InputDisableEvent();
    Frame(point);
    const float since = Time::time() - lastBoughtAt;
    co_await WaitForSeconds(std::max(0.0f, confettiAfter - since));
    if (Juice* juice = Juice::instance.get()) juice->Confetti(point);
    // Both waits count from the purchase, not from this call. With 0.6 and 2.6, a win 0.2 s after
    // it waits 0.4 then 2.0; one 0.8 s after waits 0 then 1.8.
    co_await WaitForSeconds(std::max(0.0f, cardAfter - std::max(confettiAfter, since)));
    if (showCard) showCard();
}

void Moments::Validate(const FieldReader& reader) const {
    auto seconds = [&reader](const char* field, float value) {
        // NaN fails every comparison, so `value < 0` alone would let it through.
        if (!std::isfinite(value) || value < 0) reader.Fail(field, "must be a number of seconds, 0 or more");
    };
    seconds("unlockHold", unlockHold);
    seconds("confettiAfter", confettiAfter);
    seconds("cardAfter", cardAfter);
    seconds("winWindow", winWindow);
    if (!std::isfinite(screenMargin) || screenMargin < 0 || screenMargin >= 0.5f)
        reader.Fail("screenMargin", "must be a fraction of the screen from 0 up to 0.5");
}

}  // namespace bassline
