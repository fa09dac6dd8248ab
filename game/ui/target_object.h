#pragma once
// Marks its scene object as the target of the display's one target indicator.
#include "engine/core/behaviour.h"

namespace bassline {

class TargetObject : public Behaviour {
public:
    void Start() override;
};

}  // namespace bassline
