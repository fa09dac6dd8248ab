#pragma once
#include "engine/core/behaviour.h"

namespace bassline {

// Holds the club's upgrade points; keeps its own object at the world origin, unturned, every
// frame so the points placed under it stay where they were designed.
class StoreManager : public Behaviour {
public:
    void Update() override;

    template <class V>
    void Visit(V&) {}
};

}  // namespace bassline
