#pragma once
// A camera view of the tutorial: while its object is active, the play camera glides to this
// object's position and rotation and holds there; when it is hidden the camera glides back to
// following the player. The latest view shown wins.
#include "engine/core/behaviour.h"

namespace bassline {

class CameraView : public Behaviour {
public:
    float sharpness = 5;  // how quickly the camera glides in, per second

    void OnEnable() override;
    void OnDisable() override;

    // The view that holds the camera now, or null.
    static CameraView* Current();

    template <class V>
    void Visit(V& v) {
        v("sharpness", sharpness);
    }
};

}  // namespace bassline
