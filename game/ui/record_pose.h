#pragma once
// How a record is drawn wherever it is: carried or waiting at the jukebox it stands square to
// the camera, a disc with its label in full view, lifted by its radius so it sits on what holds
// it; on the DJ booth's plate and deck it lies flat, as a record on a turntable does, and spins
// there with its item. Drawn only: the item's own transform is never turned here.
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class RecordPose : public Behaviour {
public:
    float standingLift = 0.25f;  // its radius: how far its middle stands above the item's origin
    float lyingLift = 0.03f;     // above the plate it lies on

    bool lyingFlat = false;  // run time: on the DJ booth

    void LateUpdate() override;

    template <class V>
    void Visit(V& v) {
        v("standingLift", standingLift);
        v("lyingLift", lyingLift);
        if constexpr (kWritesRunTimeFields<V>) v("lyingFlat", lyingFlat);
    }
};

}  // namespace bassline
