#pragma once
// Marks an object of a figure as one of its joints: the Animator above it turns it, and all
// below it, by the pose of its part (body_pose.h) when the figure is drawn. The object's own
// origin is the pivot (the shoulder of an arm, the hip of a leg); its transform never moves.
#include <cstdint>

#include "engine/anim/body_pose.h"
#include "engine/core/behaviour.h"

namespace bassline {

class Animator;

class Joint : public Behaviour {
public:
    ~Joint() override;

    BodyPart part = BodyPart::Spine;

    template <class V>
    void Visit(V& v) {
        v("part", part);
    }

    // The Animator that poses this joint: the nearest one on this object or above it.
    Animator* animator() const { return animator_.get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Animator> animator_;
};

}  // namespace bassline
