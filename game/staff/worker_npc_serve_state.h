#pragma once
// Handing one matching item to the customer being served (player and waiters).
#include "game/staff/worker_base_state.h"

namespace bassline {

class WorkerNPCServeState : public WorkerBaseState {
public:
    void EnterState(WorkerStateManager& worker) override;
    const char* Name() const override { return "WorkerNPCServeState"; }

    // Hands `currentCustomer` the first item of its ordered kind, if it is ordering.
    void Serve(WorkerStateManager& worker);

private:
    // Closes the gap the served item left: the rest drop into slots 0, 1, 2, ... at once.
    static void RePositionStack(WorkerStateManager& worker);
};

}  // namespace bassline
