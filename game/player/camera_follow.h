#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

// Keeps the play camera at a fixed offset from its target, easing after it so the view never
// jerks, looking down at a fixed pitch and heading (the stick's up is the heading's forward).
// The followed point is held inside `boundsMin`..`boundsMax` on the floor (x, z), so the camera
// stays inside the club's walls and never looks through one. A warning (the music stopping)
// gives the view a short shake.
class CameraFollow : public Behaviour {
public:
    Ref<Transform> target;
    Vector3 offset{0, 13, -9};  // from the followed point to the camera
    float pitch = 55;           // degrees down from the horizon
    float yaw = 0;              // heading, degrees clockwise from +z seen from above
    float sharpness = 6;        // how quickly it catches up, per second
    Vector2 boundsMin{-1e6f, -1e6f};  // the floor area (x, z) the followed point is held in
    Vector2 boundsMax{1e6f, 1e6f};
    float shakeDuration = 0.35f;  // seconds
    float shakeStrength = 0.2f;   // metres, at the start of the shake

    float shakeTimeLeft = 0;  // run time: the shake still to come

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Where the camera heads for (before easing and shake) with the target at `followed`.
    Vector3 GoalFor(const Vector3& followed) const;
    void Shake();

    template <class V>
    void Visit(V& v) {
        v("target", target);
        v("offset", offset);
        v("pitch", pitch);
        v("yaw", yaw);
        v("sharpness", sharpness);
        v("boundsMin", boundsMin);
        v("boundsMax", boundsMax);
        v("shakeDuration", shakeDuration);
        v("shakeStrength", shakeStrength);
        if constexpr (kWritesRunTimeFields<V>) v("shakeTimeLeft", shakeTimeLeft);
    }

private:
    void OnNoMusicChanged(bool noMusic);
    Vector3 rest_{0, 0, 0};  // the eased position, without the shake
    bool placed_ = false;
};

}  // namespace bassline
