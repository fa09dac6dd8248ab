#pragma once
// The service states of a customer: idle, queueing, ordering, pleased, leaving and fleeing.
#include <cstdint>

#include "engine/core/routine.h"
#include "game/carry/order_type.h"
#include "game/customers/customer_base_state.h"

namespace bassline {

class CustomerIdleState : public CustomerBaseState {
public:
    void EnterState(CustomerStateManager& customer) override;
    const char* Name() const override { return "CustomerIdleState"; }
    template <class V>
    void Visit(V& v) {
        VisitName(v);
    }
};

// Walks to `currentTarget` (a queue slot) and idles once close.
class CustomerQueueState : public CustomerBaseState {
public:
    void EnterState(CustomerStateManager& customer) override;
    void UpdateState(CustomerStateManager& customer) override;
    const char* Name() const override { return "CustomerQueueState"; }
    template <class V>
    void Visit(V& v) {
        VisitName(v);
    }
};

// Orders the drink of a random active bar counter and waits 12 s for it.
class CustomerOrderState : public CustomerBaseState {
public:
    float elapsedTime = 0;
    int32_t orderCounter = 0;
    float elapsedPlayerTouchTime = 0;  // the hand-off's time with the player in range, summed

    void EnterState(CustomerStateManager& customer) override;
    void UpdateState(CustomerStateManager& customer) override;
    const char* Name() const override { return "CustomerOrderState"; }
    template <class V>
    void Visit(V& v) {
        VisitName(v);
        v("elapsedTime", elapsedTime);
        v("orderCounter", orderCounter);
        v("elapsedPlayerTouchTime", elapsedPlayerTouchTime);
        v("hasOrdered", hasOrdered);
    }

    // Hands the customer to the player while the player stands next to it.
    Routine CheckDistance(CustomerStateManager* customer);

    // False while no active bar counter could be chosen: the order is tried again next frame.
    bool hasOrdered = false;

private:
    bool TryOrder(CustomerStateManager& customer);
};

// Served (or pleased by the music): throws its money and leaves 15 s later.
class CustomerSatisfactionState : public CustomerBaseState {
public:
    float elapsedTime = 0;

    void EnterState(CustomerStateManager& customer) override;
    void UpdateState(CustomerStateManager& customer) override;
    const char* Name() const override { return "CustomerSatisfactionState"; }
    template <class V>
    void Visit(V& v) {
        VisitName(v);
        v("elapsedTime", elapsedTime);
    }

    static void ThrowMoney(CustomerStateManager& customer);
};

// Walks out; back in the pool 15 s after it set off, wherever it is then.
class CustomerLeaveState : public CustomerBaseState {
public:
    void EnterState(CustomerStateManager& customer) override;
    void UpdateState(CustomerStateManager& customer) override;
    const char* Name() const override { return "CustomerLeaveState"; }
    template <class V>
    void Visit(V& v) {
        VisitName(v);
    }
};

// Runs from fresh vomit; throws no money.
class CustomerDismissState : public CustomerBaseState {
public:
    void EnterState(CustomerStateManager& customer) override;
    void UpdateState(CustomerStateManager& customer) override;
    const char* Name() const override { return "CustomerDismissState"; }
    template <class V>
    void Visit(V& v) {
        VisitName(v);
    }
};

}  // namespace bassline
