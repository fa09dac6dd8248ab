#pragma once
// The hired waiter's states. A cycle: idle spot -> wait for pending orders -> take area at the
// bar counters -> accept the pending orders -> load up -> (claim a customer -> walk -> serve)
// while a carried drink matches an accepted order -> back to the idle spot, where leftovers go.
#include "engine/core/routine.h"
#include "game/staff/worker_base_state.h"

namespace bassline {

class BeverageItem;

// Waits at the idle spot until some customer has a pending order.
class WorkerNPCSearchState : public WorkerBaseState {
public:
    void EnterState(WorkerStateManager& worker) override;
    const char* Name() const override { return "WorkerNPCSearchState"; }

private:
    Routine SearchForOrder(WorkerStateManager* worker);
};

// Loads the tray at the bar counters: first the accepted kinds, then random drinks.
class WorkerStackState : public WorkerBaseState {
public:
    void EnterState(WorkerStateManager& worker) override;
    const char* Name() const override { return "WorkerStackState"; }

private:
    static void StackItem(WorkerStateManager& worker, BeverageItem* item);
};

// Kept for the carrier's full set of states; no transition of the game leads here.
class WorkerTakeBeverageState : public WorkerBaseState {
public:
    const char* Name() const override { return "WorkerTakeBeverageState"; }
};

class WorkerGoToBartenderAreaState : public WorkerBaseState {
public:
    void EnterState(WorkerStateManager& worker) override;
    const char* Name() const override { return "WorkerGoToBartenderAreaState"; }

private:
    Routine CheckDistance(WorkerStateManager* worker);
};

// Accepts every pending order while the tray has room.
class WorkerSearchServeOrderState : public WorkerBaseState {
public:
    void EnterState(WorkerStateManager& worker) override;
    const char* Name() const override { return "WorkerSearchServeOrderState"; }

private:
    Routine SearchOrder(WorkerStateManager* worker);
};

// Claims the first pending customer once the tray holds a drink of an accepted kind.
class WorkerSearchForCustomerState : public WorkerBaseState {
public:
    void EnterState(WorkerStateManager& worker) override;
    const char* Name() const override { return "WorkerSearchForCustomerState"; }
};

class WorkerGoToCustomerState : public WorkerBaseState {
public:
    void EnterState(WorkerStateManager& worker) override;
    const char* Name() const override { return "WorkerGoToCustomerState"; }

private:
    Routine CheckDistance(WorkerStateManager* worker);
};

// Walks back to the idle spot and throws away whatever is still on the tray.
class WorkerGoToIdleState : public WorkerBaseState {
public:
    void EnterState(WorkerStateManager& worker) override;
    const char* Name() const override { return "WorkerGoToIdleState"; }

private:
    Routine CheckDistance(WorkerStateManager* worker);
};

}  // namespace bassline
