#pragma once
// The first run's walk through the core loop: a record from the jukebox to the DJ booth, then a
// green drink from the bar to a table. For each leg the player's input is off while a camera view
// shows the station and an arrow appears over it; then the player does the leg. The flag
// isTutorialOver is kept once for the player (not per level), so it never runs again.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "game/carry/order_type.h"
#include "game/ui/tutorial_phase.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class WorkerStateManager;

class Tutorial : public Behaviour {
public:
    Ref<GameObject> jukeBoxArrow;
    Ref<GameObject> jukeBoxCamera;
    Ref<GameObject> djArrow;
    Ref<GameObject> djSetCamera;
    Ref<GameObject> bartenderArrow;
    Ref<GameObject> bartenderCamera;
    Ref<GameObject> tableArrow;
    Ref<GameObject> tableCamera;
    Ref<WorkerStateManager> workerStateManager;
    bool isTutorialOver = false;
    // The drink the bar leg asks for: the kind of the bar the club opens with.
    EOrderType bartenderOrderType = EOrderType::green;

    int32_t currentStackIndex = 0;  // the player's stack index when a delivery leg's item was in hand
    int32_t step = 0;               // the step the routine is at (1 to 18); 0 before, 19 after
    ETutorialPhase phase = ETutorialPhase::NotStarted;  // the leg it is on: what others read

    void Start() override;
    void Update() override;

    // Whether the walk through is under way (its first frame passed, its end not reached).
    bool IsRunning() const { return phase != ETutorialPhase::NotStarted && phase != ETutorialPhase::Over; }
    // The arrow of the leg it is on (shown or not yet), or null when it is not running.
    GameObject* LegArrow() const;

    Routine TutorialSequence();

    template <class V>
    void Visit(V& v) {
        v("jukeBoxArrow", jukeBoxArrow);
        v("jukeBoxCamera", jukeBoxCamera);
        v("djArrow", djArrow);
        v("djSetCamera", djSetCamera);
        v("bartenderArrow", bartenderArrow);
        v("bartenderCamera", bartenderCamera);
        v("tableArrow", tableArrow);
        v("tableCamera", tableCamera);
        v("workerStateManager", workerStateManager);
        v("isTutorialOver", isTutorialOver);
        v("bartenderOrderType", bartenderOrderType);
        if constexpr (kWritesRunTimeFields<V>) {
            v("currentStackIndex", currentStackIndex);
            v("step", step);
            v("phase", phase);
            v("watchingDeliveries", watching_);
            v("itemLeft", itemLeft_);
            v("lastStackIndex", lastIndex_);
        }
    }

private:
    void WatchDeliveries(int32_t index);

    bool watching_ = false;   // an item leaving the stack now completes the delivery leg
    bool itemLeft_ = false;
    int32_t lastIndex_ = 0;
};

}  // namespace bassline
