#pragma once
#include "engine/core/behaviour.h"

namespace bassline {

// Whatever enters its trigger volume is deactivated, which sends a pooled item home.
class ShapeShredder : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;

    template <class V>
    void Visit(V&) {}
};

}  // namespace bassline
