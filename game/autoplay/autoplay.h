#pragma once
// The game playing itself (`--autoplay`): a player made of code that reads the club, decides
// what to do (PlayPlan) and does it with a finger on the screen, through the same input a
// person's touches take: joystick drags to walk, presses on the display's buttons. It never
// moves a character or writes the game's state. Decisions come every tenth of a second of game
// time and depend on the game's state alone, so a headless run repeats exactly for its seed.
//
// In a window it is a demo: a real touch takes over (the autoplay lifts its finger and that
// first touch counts for nothing); after `kHandBackAfter` seconds without a touch it plays on.
#include "engine/core/engine_core.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/autoplay/club_view.h"
#include "game/autoplay/play_plan.h"
#include "game/autoplay/route.h"
#include "game/autoplay/touch_finger.h"

namespace bassline {

class Engine;
class PlayerMovement;
class Unlockable;
class Upgradeable;

class Autoplay : public EngineSystem {
public:
    static constexpr double kDecisionInterval = 0.1;  // seconds of game time between decisions
    static constexpr double kHandBackAfter = 20.0;    // seconds without a real touch

    void OnPhase(FramePhase phase) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

    // Notes what happens in the club on the live autoplay's log, if one runs; once per process.
    static void ListenToGameplay();

    // Whether a real touch has the game now.
    bool standingAside() const { return standingAside_; }
    const Goal& goal() const { return goal_; }

private:
    void Think(double now);
    void Drive(double now);
    void Walk(const Vector3& at, double now);
    bool NoticeRealTouch(double now);
    void Note(const std::string& what) const;

    void OnUnlocked(const Unlockable& unlockable);
    void OnUpgraded(const Upgradeable& upgradeable);
    void OnTutorialOver();
    void OnWin();

    ClubReader reader_;
    PlayPlan plan_;
    Route route_;
    TouchFinger finger_;
    ClubView view_;
    Goal goal_;
    Ref<PlayerMovement> player_;
    double nextDecision_ = 0;
    double replanAt_ = 0;
    double tapAgainAt_ = 0;
    // Headway on the walk in hand: where the player last made some, and when.
    Vector3 progressAt_{0, 0, 0};
    double progressTime_ = 0;
    int stalls_ = 0;
    double sidestepUntil_ = 0;
    float sidestepTurn_ = 0;
    bool standingAside_ = false;
    double lastRealTouch_ = 0;
};

// Adds the autoplay to the engine (app/main.cpp, for `--autoplay`).
void AddAutoplay(Engine& engine);

}  // namespace bassline
