#pragma once
// Shows the player the way to what to do next: an arrow on the floor at the player's feet turns
// along the walk there, the display's edge marker points at it while it is off screen, and the
// display's hint card says it in one line. `targetPosition` is where the player should go (null
// when there is nowhere), so a run without a screen can follow it too.
//
// What it leads to, first match wins:
//   - the latest mark shown (the tutorial's arrows, the DJ booth's hints in later runs);
//   - in the run that played the tutorial, after it: the cheapest pad for sale, `ringLessons`
//     times (until that many pads are bought);
//   - while the "no music" sign shows (never during the tutorial): the DJ booth for a player
//     with records, else the record source.
// Whenever the player cannot pay for what it leads to (a counter's item, the pad's price), it
// leads to the money first: the nearer of the ticket booth's stacks and the pickups lying
// about, else the booth, where the entry fees land.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class Bartender;
class FieldReader;
class GuideTarget;
class TicketMaster;
class Tutorial;
class Unlockable;

class Guide : public Behaviour {
public:
    Ref<Transform> player;
    Ref<GameObject> groundArrow;  // lies on the floor, pointing along its local +z
    Ref<GameObject> markArrow;    // hangs over a target that has no arrow of its own
    Ref<Tutorial> tutorial;
    Ref<Transform> moneyPoint;    // where the player stands to collect at the ticket booth
    float arrowDistance = 0.9f;   // from the player's feet to the arrow's centre
    float arriveDistance = 1.2f;  // the arrow hides this close to the target
    float turnSharpness = 10;     // how quickly the arrow turns, per second
    float markHeight = 2.6f;      // of the hanging arrow over the floor
    int32_t ringLessons = 2;      // pads the guide leads to after the tutorial
    std::string boothHint = "Collect the cash at the door";
    std::string pickupHint = "Pick up the cash";
    std::string ringHint = "Stand on a ring to buy";
    std::string recordsHint = "Grab records from the jukebox";

    // Run time.
    Ref<GuideTarget> target;           // the mark led to, when it is one
    Ref<GameObject> targetObject;      // what the edge marker points at
    std::optional<Vector3> targetPosition;
    std::string hint;                  // the hint card's line ("" for none)
    int32_t ringLessonsLeft = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    template <class V>
    void Visit(V& v) {
        v("player", player);
        v("groundArrow", groundArrow);
        v("markArrow", markArrow);
        v("tutorial", tutorial);
        v("moneyPoint", moneyPoint);
        v("arrowDistance", arrowDistance);
        v("arriveDistance", arriveDistance);
        v("turnSharpness", turnSharpness);
        v("markHeight", markHeight);
        v("ringLessons", ringLessons);
        v("boothHint", boothHint);
        v("pickupHint", pickupHint);
        v("ringHint", ringHint);
        v("recordsHint", recordsHint);
        if constexpr (kWritesRunTimeFields<V>) {
            v("target", target);
            v("targetObject", targetObject);
            v("targetPosition", targetPosition);
            v("hint", hint);
            v("ringLessonsLeft", ringLessonsLeft);
            v("arrowShown", wasShown_);
            v("cataloged", cataloged_);
            v("pads", unlockables_);
            v("booth", booth_);
            v("records", records_);
            v("noMusicMark", noMusicMark_);
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    // Where to lead now.
    struct Lead {
        GameObject* object = nullptr;  // null: nowhere
        GuideTarget* mark = nullptr;
        Vector3 stand{0, 0, 0};
        std::string hint;
        bool ownArrow = false;  // the target shows an arrow of its own
    };
    Lead Choose() const;
    Lead ToMark(GuideTarget& mark) const;
    std::optional<Lead> ToCheapestPad() const;
    std::optional<Lead> ToMusic() const;
    Lead ToMoney() const;
    // The money the player has, and whether it holds an item of the counter's kind.
    int32_t Balance() const;
    bool Holds(const Bartender& counter) const;
    bool RingLessonRuns() const;
    void OnUnlocked();

    void PlaceArrow(bool shown);
    void PlaceMarkArrow(const Lead& lead);
    Vector3 WalkDirection(const Vector3& from, const Vector3& to) const;
    void Catalog();

    bool wasShown_ = false;
    bool cataloged_ = false;
    std::vector<Ref<Unlockable>> unlockables_;
    Ref<TicketMaster> booth_;
    Ref<Bartender> records_;
    Ref<GuideTarget> noMusicMark_;
};

}  // namespace bassline
