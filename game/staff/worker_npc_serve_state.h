#pragma once
// Handing one matching item to the customer being served (player and waiters).
#include "game/staff/worker_base_state.h"

namespace bassline {

class WorkerNPCServeState : public WorkerBaseState {
public:
    const char* Name() const override { return "WorkerNPCServeState"; }
};

}  // namespace bassline
