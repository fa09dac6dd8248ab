#pragma once
// The hired waiter's states. Until waiters are hired they do nothing.
#include "game/staff/worker_base_state.h"

namespace bassline {

class WorkerNPCSearchState : public WorkerBaseState {
public:
    const char* Name() const override { return "WorkerNPCSearchState"; }
};

class WorkerStackState : public WorkerBaseState {
public:
    const char* Name() const override { return "WorkerStackState"; }
};

class WorkerTakeBeverageState : public WorkerBaseState {
public:
    const char* Name() const override { return "WorkerTakeBeverageState"; }
};

class WorkerGoToBartenderAreaState : public WorkerBaseState {
public:
    const char* Name() const override { return "WorkerGoToBartenderAreaState"; }
};

class WorkerSearchServeOrderState : public WorkerBaseState {
public:
    const char* Name() const override { return "WorkerSearchServeOrderState"; }
};

class WorkerSearchForCustomerState : public WorkerBaseState {
public:
    const char* Name() const override { return "WorkerSearchForCustomerState"; }
};

class WorkerGoToCustomerState : public WorkerBaseState {
public:
    const char* Name() const override { return "WorkerGoToCustomerState"; }
};

class WorkerGoToIdleState : public WorkerBaseState {
public:
    const char* Name() const override { return "WorkerGoToIdleState"; }
};

}  // namespace bassline
