#pragma once
#include "engine/core/behaviour.h"
#include "game/utility/manager_registration.h"

namespace bassline {

// Registers itself; the game's pulses go to the platform's haptics directly.
class HapticManager : public Behaviour {
public:
    static inline Ref<HapticManager> instance;
    void Awake() override { RegisterKeepFirst(instance, this); }
};

}  // namespace bassline
