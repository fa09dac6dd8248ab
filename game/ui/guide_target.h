#pragma once
// A mark the guide can lead the player to: put on an arrow over a station (the tutorial's, the
// DJ booth's hints). While its object shows, it is one of the guide's targets; the latest shown
// wins. `standPoint` is where the player goes to use the station (the mark's own place when
// unset). A mark `onlyWithoutMusic` counts only while the "no music" sign shows and no other
// mark does, and never while the tutorial runs.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace bassline {

class GuideTarget : public Behaviour {
public:
    Ref<Transform> standPoint;
    bool onlyWithoutMusic = false;

    void OnEnable() override;
    void OnDisable() override;

    Vector3 StandPosition() const;
    // The marks shown now, in the order they were shown (the latest last).
    static std::vector<GuideTarget*> Shown();

    template <class V>
    void Visit(V& v) {
        v("standPoint", standPoint);
        v("onlyWithoutMusic", onlyWithoutMusic);
    }
};

}  // namespace bassline
