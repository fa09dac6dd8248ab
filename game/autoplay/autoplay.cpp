#include "game/autoplay/autoplay.h"

#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/string_format.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "game/events/event_manager.h"
#include "game/events/gameplay_events.h"
#include "game/growth/unlockable.h"
#include "game/growth/upgradeable.h"
#include "game/player/player_movement.h"

namespace bassline {
namespace {

constexpr double kReplanEvery = 0.5;      // seconds between plans of the walk in hand
constexpr float kHeadway = 0.3f;          // metres that count as getting somewhere
constexpr double kStalledAfter = 1.2;     // seconds without headway: lift and look again
constexpr int kStallsBeforeGivingUp = 4;  // then the goal is dropped for a while
constexpr double kSidestep = 0.5;         // seconds of a step aside
constexpr float kSidestepAngle = 1.3f;    // radians off the way ahead
constexpr double kTapPause = 2.0;         // after a tap, before another may follow
constexpr float kDegrees = 0.017453292f;

Autoplay* Live() { return EngineCore::GetSystem<Autoplay>(); }

}  // namespace

void AddAutoplay(Engine& engine) { engine.AddSystem<Autoplay>(); }

void Autoplay::ListenToGameplay() {
    static const int owner = 0;
    GameplayEvents::OnUnlocked.RemoveAll(&owner);
    GameplayEvents::OnUpgraded.RemoveAll(&owner);
    GameplayEvents::OnTutorialOver.RemoveAll(&owner);
    EventManager::OnWin.RemoveAll(&owner);
    GameplayEvents::OnUnlocked.Add(&owner, [](const Unlockable& unlockable) {
        if (Autoplay* autoplay = Live()) autoplay->OnUnlocked(unlockable);
    });
    GameplayEvents::OnUpgraded.Add(&owner, [](const Upgradeable& upgradeable) {
        if (Autoplay* autoplay = Live()) autoplay->OnUpgraded(upgradeable);
    });
    GameplayEvents::OnTutorialOver.Add(&owner, [] {
        if (Autoplay* autoplay = Live()) autoplay->OnTutorialOver();
    });
    EventManager::OnWin.Add(&owner, [] {
        if (Autoplay* autoplay = Live()) autoplay->OnWin();
    });
}

void Autoplay::Note(const std::string& what) const {
    Debug::Log(Format("Autoplay at {0:F1} s: {1}", EngineCore::Get().time().time, what));
}

void Autoplay::OnUnlocked(const Unlockable& unlockable) { Note(unlockable.gameObject()->name + " is bought"); }

void Autoplay::OnUpgraded(const Upgradeable& upgradeable) {
    Note(Format("{0} is raised to level {1}", upgradeable.gameObject()->name, upgradeable.upgradeLevel));
}

void Autoplay::OnTutorialOver() { Note("the tutorial is over"); }

void Autoplay::OnWin() { Note("the level is won"); }

void Autoplay::OnSceneLoaded(Scene& scene) {
    reader_.Forget();
    plan_.Forget();
    route_.Clear();
    finger_.Forget();
    goal_ = {};
    view_ = {};
    player_ = nullptr;
    Note("plays scene '" + scene.name() + "'");
}

void Autoplay::OnSceneUnloading(Scene&) {
    finger_.Lift();
    route_.Clear();
}

bool Autoplay::NoticeRealTouch(double now) {
    bool touched = false;
    for (const InputEvent& e : Input::Queued())
        touched = touched || (e.kind == InputEvent::Kind::Down && e.fingerId != TouchFinger::kFingerId);
    // A real finger held down keeps the game the player's.
    for (int i = 0; i < Input::touchCount(); ++i) touched = touched || Input::GetTouch(i).fingerId != TouchFinger::kFingerId;
    if (touched) {
        if (!standingAside_) Note("a real touch takes over");
        standingAside_ = true;
        lastRealTouch_ = now;
        finger_.Lift();
        return true;
    }
    if (!standingAside_) return false;
    if (now - lastRealTouch_ < kHandBackAfter) return true;
    standingAside_ = false;
    plan_.Forget();
    route_.Clear();
    Note("plays on");
    return false;
}

void Autoplay::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    const TimeState& clock = EngineCore::Get().time();
    if (NoticeRealTouch(clock.unscaledTime)) return;
    const double now = clock.time;
    if (now >= nextDecision_) {
        Think(now);
        nextDecision_ = now + kDecisionInterval;
    }
    Drive(now);
}

void Autoplay::Think(double now) {
    view_ = reader_.Read();
    player_ = view_.inLevel ? Scene::FindObjectOfType<PlayerMovement>() : nullptr;
    Goal next = plan_.Decide(view_, now);
    if (next.task != goal_.task || FlatDistance(next.point, goal_.point) > 1.0f) {
        progressAt_ = view_.player;
        progressTime_ = now;
        stalls_ = 0;
        route_.Clear();
        if (next.kind == Goal::Kind::Tap || next.task.rfind("pays", 0) == 0 || next.task.rfind("upgrades", 0) == 0 ||
            next.task.rfind("leads", 0) == 0 || next.task.rfind("catches", 0) == 0)
            Note(next.task);
    }
    goal_ = std::move(next);
}

void Autoplay::Drive(double now) {
    if (!view_.inLevel || !player_) return finger_.Lift();
    switch (goal_.kind) {
        case Goal::Kind::Rest: return finger_.Lift();
        case Goal::Kind::Tap:
            if (now < tapAgainAt_) return finger_.Lift();
            finger_.Tap(goal_.tapAt);
            if (!finger_.isDown()) tapAgainAt_ = now + kTapPause;  // lifted: the click is done
            return;
        case Goal::Kind::Walk: return Walk(player_->transform()->position(), now);
    }
}

void Autoplay::Walk(const Vector3& at, double now) {
    bool arrived = FlatDistance(at, goal_.point) <= goal_.reach;
    // A goal off the walkable floor (a plate on the deck, a customer in a chair) is reached at
    // the nearest point the path leads to.
    if (!arrived && route_.planned() && FlatDistance(route_.end(), goal_.point) > goal_.reach &&
        FlatDistance(at, route_.end()) <= 0.35f && route_.LengthFrom(at) <= 0.35f)
        arrived = true;
    if (arrived && goal_.stopThere) {
        progressAt_ = at;
        progressTime_ = now;
        return finger_.Lift();
    }
    if (!route_.planned() || now >= replanAt_ || FlatDistance(route_.goal(), goal_.point) > 0.5f) {
        route_.Plan(at, goal_.point, view_.areaMask);
        replanAt_ = now + kReplanEvery;
    }
    Vector2 heading = route_.Heading(at);
    if (arrived || glm::length(heading) < 0.05f) heading = {goal_.point.x - at.x, goal_.point.z - at.z};
    if (glm::length(heading) < 0.01f || !view_.joystickPress) return finger_.Lift();

    if (FlatDistance(at, progressAt_) > kHeadway) {
        progressAt_ = at;
        progressTime_ = now;
    } else if (finger_.isDown() && now - progressTime_ > kStalledAfter && now >= sidestepUntil_) {
        // Held up, most often by someone standing in the way (a seated customer, a queue): a
        // step aside, one way and then the other, then the way is planned again; in the end
        // the goal is given up for a while.
        progressTime_ = now;
        route_.Clear();
        if (++stalls_ > kStallsBeforeGivingUp) {
            stalls_ = 0;
            plan_.GiveUp(now);
            nextDecision_ = now;
            return finger_.Lift();
        }
        sidestepUntil_ = now + kSidestep;
        sidestepTurn_ = (stalls_ % 2 == 1 ? 1.0f : -1.0f) * kSidestepAngle;
    }
    if (now < sidestepUntil_) {
        const float turned = Atan2(heading.y, heading.x) + sidestepTurn_;
        heading = {std::cos(turned), std::sin(turned)};
    }
    // The stick turns with the camera: pushed at an angle a, the player walks at a minus the
    // camera's heading, so the stick leads by the heading.
    const float angle = Atan2(heading.y, heading.x) + view_.cameraYaw * kDegrees;
    finger_.Steer(*view_.joystickPress, Vector2(std::cos(angle), std::sin(angle)), view_.joystickReach);
}

}  // namespace bassline
