#pragma once
// Test behaviour: raises its Resource by 5 on every tap.
#include "engine/core/behaviour.h"
#include "game/persistence/resource.h"

namespace bassline {

class LevelIncreaser : public Behaviour {
public:
    Ref<Resource> lp;

    void Update() override;

    template <class V>
    void Visit(V& v) {
        v("lp", lp);
    }
};

}  // namespace bassline
