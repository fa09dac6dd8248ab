#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace bassline {

// Keeps the play camera at a fixed offset from its target, easing after it so the view never
// jerks, looking down at a fixed pitch with heading 0 (the stick's up is world +z).
class CameraFollow : public Behaviour {
public:
    Ref<Transform> target;
    Vector3 offset{0, 13, -9};
    float pitch = 55;        // degrees down from the horizon
    float sharpness = 6;     // how quickly it catches up, per second

    void Start() override;
    void LateUpdate() override;

    template <class V>
    void Visit(V& v) {
        v("target", target);
        v("offset", offset);
        v("pitch", pitch);
        v("sharpness", sharpness);
    }
};

}  // namespace bassline
