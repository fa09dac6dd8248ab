#pragma once
// A mark the guide can lead the player to: put on an arrow over a station (the tutorial's, the
// DJ booth's hints). While its object shows, it is one of the guide's targets; the latest shown
// wins. `standPoint` is where the player goes to use the station (the mark's own place when
// unset). A mark `onlyWithoutMusic` counts only while the "no music" sign shows and no other
// mark does, and never while the tutorial runs. `hint` is the hint card's line while the guide
// leads here; `counter`, when set, is the counter whose item the player comes for, so a player
// who cannot pay for one is led to the money first.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace bassline {

class Bartender;

class GuideTarget : public Behaviour {
public:
    Ref<Transform> standPoint;
    bool onlyWithoutMusic = false;
    std::string hint;
    Ref<Bartender> counter;

    void OnEnable() override;
    void OnDisable() override;

    Vector3 StandPosition() const;
    // The marks shown now, in the order they were shown (the latest last).
    static std::vector<GuideTarget*> Shown();

    template <class V>
    void Visit(V& v) {
        v("standPoint", standPoint);
        v("onlyWithoutMusic", onlyWithoutMusic);
        v("hint", hint);
        v("counter", counter);
    }
};

}  // namespace bassline
