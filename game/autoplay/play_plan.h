#pragma once
// How the autoplay decides what to do next, from what it reads of the club (ClubView) and a
// little memory of its own (the job in hand, what it gave up on). It never acts on the game:
// it names a goal, and the autoplay's finger walks there or presses a button.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/autoplay/club_view.h"

namespace bassline {

// What the finger does until the next decision.
struct Goal {
    enum class Kind {
        Rest,  // finger up
        Walk,  // walk to `point`; lift within `reach` when `stopThere`, else walk on at it
        Tap,   // press the button at `tapAt`
    };
    Kind kind = Kind::Rest;
    Vector3 point{0, 0, 0};
    float reach = 0.6f;
    bool stopThere = true;
    Vector2 tapAt{0, 0};
    std::string task;  // what it is about, in a few words ("buys red", "pays UnlockTable1")
};

class PlayPlan {
public:
    // The goal for now. `now` is the game's clock.
    Goal Decide(const ClubView& view, double now);
    // A new scene: nothing in hand, nothing given up.
    void Forget();
    // The walk to the goal in hand makes no headway: it is dropped, and its target left alone
    // for a while.
    void GiveUp(double now);

private:
    enum class Job { None, Pay, Upgrade, Buy, Records, Deck, Booth, Serve, Chase, Escort, Pickup, Wait };
    struct Commitment {
        Job job = Job::None;
        Ref<Component> target;
        EOrderType kind = EOrderType::empty;
        int32_t want = 0;   // items wanted on the tray, for Buy and Records
        int32_t level = 0;  // the upgrade level when it began
        double since = 0;
    };
    struct Shunned {
        Ref<Component> target;
        double until = 0;
    };

    Goal Tutorial(const ClubView& view, double now);
    Goal Continue(const ClubView& view, double now);
    Goal Choose(const ClubView& view, double now);

    Goal Take(Job job, Component* target, EOrderType kind, int32_t want, const ClubView& view, double now);
    Goal GoalFor(const ClubView& view) const;
    bool Shuns(const Component* target, double now) const;

    bool StillWorthIt(const ClubView& view, double now) const;
    const ClubView::Order* BestOrderToServe(const ClubView& view) const;
    const ClubView::Pad* AffordablePad(const ClubView& view) const;
    const ClubView::Upgrade* UpgradeWorthBuying(const ClubView& view) const;
    bool MusicWanted(const ClubView& view, double now) const;
    float MusicLeft(const ClubView& view, double now) const;
    int32_t RecordsWanted(const ClubView& view) const;
    // The drink most wanted by orders the tray cannot fill (empty when none).
    EOrderType MissingDrink(const ClubView& view, int32_t& missing) const;
    const ClubView::Pickup* NearestPickup(const ClubView& view, float within, double now) const;

    Commitment job_;
    std::vector<Shunned> shunned_;
    // When the record now spinning started (as first seen), to tell how long the music lasts.
    int32_t recordsSeen_ = -1;
    double recordStartedAt_ = 0;
    double winPanelSince_ = -1;
};

}  // namespace bassline
