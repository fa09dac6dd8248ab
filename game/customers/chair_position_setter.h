#pragma once
// Registers a group of action spots (a table's seats, a dance floor's places) with the spot
// registry on its first frame, that is, once its area is first active.
#include <vector>

#include "engine/core/behaviour.h"

namespace bassline {

class ChairPositionSetter : public Behaviour {
public:
    std::vector<Ref<Transform>> spotsTransforms;

    void Start() override;

    template <class V>
    void Visit(V& v) {
        v("spotsTransforms", spotsTransforms);
    }
};

}  // namespace bassline
