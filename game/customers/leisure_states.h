#pragma once
// What a customer does at an action spot: walk there, sit down at a table, or dance.
#include <cstdint>

#include "engine/core/routine.h"
#include "game/customers/customer_base_state.h"

namespace bassline {

// Walks to `currentTargetTransform` and enters `targetState` once close.
class CustomerGoToAction : public CustomerBaseState {
public:
    void EnterState(CustomerStateManager& customer) override;
    const char* Name() const override { return "CustomerGoToAction"; }
    template <class V>
    void Visit(V& v) {
        VisitName(v);
    }

private:
    Routine CheckDistance(CustomerStateManager* customer);
};

// A table seat: glides onto the seat and orders a second later.
class CustomerSettleState : public CustomerBaseState {
public:
    float elapsedTime = 0;

    void EnterState(CustomerStateManager& customer) override;
    void UpdateState(CustomerStateManager& customer) override;
    const char* Name() const override { return "CustomerSettleState"; }
    template <class V>
    void Visit(V& v) {
        VisitName(v);
        v("elapsedTime", elapsedTime);
    }

    static Routine CO_SmoothSeating(CustomerStateManager* customer);
};

// A dance place: turns to a random heading and checks for music every 6 s, three times.
class CustomerDanceState : public CustomerBaseState {
public:
    int32_t orderCounter = 0;

    void EnterState(CustomerStateManager& customer) override;
    const char* Name() const override { return "CustomerDanceState"; }
    template <class V>
    void Visit(V& v) {
        VisitName(v);
        v("orderCounter", orderCounter);
    }

    static Routine RotateCustomer(CustomerStateManager* customer);
    Routine MusicController(CustomerStateManager* customer);
};

}  // namespace bassline
