#pragma once
// The club's moments, drawn with the camera: a purchase that puts new pads on sale out of sight
// turns the camera to them for `unlockHold` seconds and back; the purchase that wins the level is
// shown before the win card: the camera on what was bought, its unlock, confetti over it, and the
// card `cardAfter` seconds after the purchase. The player's input is off while the camera is
// away. Display-side: it changes no money, price or timing the game reads.
#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class CameraFollow;
class FieldReader;
class Unlockable;

class Moments : public Behaviour {
public:
    static inline Ref<Moments> instance;

    // Passes the pads bought to the live instance; once per process is enough.
    static void ListenToGameplay();

    Ref<GameObject> view;           // a camera view the moments place; hidden between them
    Ref<CameraFollow> follow;       // the play camera: a point is framed as it frames the player
    float unlockHold = 1.6f;        // seconds the camera stays turned to a new area
    float screenMargin = 0.08f;     // a point this near an edge (a fraction of the screen) counts as off it
    float confettiAfter = 0.6f;     // from the winning purchase to the confetti
    float cardAfter = 2.6f;         // from the winning purchase to the win card
    float winWindow = 1.0f;         // a win this soon after a purchase is that purchase's

    // Run time.
    bool playing = false;            // the camera is away: input is off
    bool winShown = false;           // the win moment has begun
    Ref<GameObject> lastBought;
    float lastBoughtAt = -1;
    std::vector<Vector3> lookedAt;   // where the moments turned the camera, in order

    void Awake() override;

    // The level is won: plays the purchase that won it and then calls `showCard`; false (and
    // nothing played) when no purchase just happened, as for a club restored fully bought.
    bool PlayWin(std::function<void()> showCard);
    // Whether a world point is on the screen, clear of its edges.
    bool OnScreen(const Vector3& point) const;

    template <class V>
    void Visit(V& v) {
        v("view", view);
        v("follow", follow);
        v("unlockHold", unlockHold);
        v("screenMargin", screenMargin);
        v("confettiAfter", confettiAfter);
        v("cardAfter", cardAfter);
        v("winWindow", winWindow);
        if constexpr (kWritesRunTimeFields<V>) {
            v("playing", playing);
            v("winShown", winShown);
            v("lastBought", lastBought);
            v("lastBoughtAt", lastBoughtAt);
            v("lookedAt", lookedAt);
            v("lastBoughtPoint", lastBoughtPoint_);
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    void Bought(const Unlockable& pad);
    void Frame(const Vector3& point);
    Routine TurnTo(Vector3 point);
    Routine Win(Vector3 point, std::function<void()> showCard);

    Vector3 lastBoughtPoint_{0, 0, 0};
};

}  // namespace bassline
