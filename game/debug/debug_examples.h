#pragma once
#include "engine/core/behaviour.h"

namespace bassline {

// Shows the rich-text log helpers at work (their output is switched off, so nothing shows).
class DebugExamples : public Behaviour {
public:
    void Start() override;
};

}  // namespace bassline
