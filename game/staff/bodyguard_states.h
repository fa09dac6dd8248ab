#pragma once
// The bodyguard's states. A cycle: idle spot -> (2 s, then a look every 0.1 s) a troublemaker
// that has started making trouble -> 5 s -> chase -> catch -> walk to the exit, the troublemaker
// in tow -> back to the idle spot. One that somebody else leads already is left alone.
#include "engine/core/routine.h"
#include "game/staff/worker_base_state.h"

namespace bassline {

class BGSearchForTM : public WorkerBaseState {
public:
    void EnterState(WorkerStateManager& worker) override;
    const char* Name() const override { return "BGSearchForTM"; }
    Routine CheckForActiveTM(WorkerStateManager* worker);
};

class BGGoToIdleState : public WorkerBaseState {
public:
    void EnterState(WorkerStateManager& worker) override;
    void UpdateState(WorkerStateManager& worker) override { (void)worker; }
    const char* Name() const override { return "BGGoToIdleState"; }
    Routine CheckDistance(WorkerStateManager* worker);
};

class BGGoToTM : public WorkerBaseState {
public:
    void EnterState(WorkerStateManager& worker) override;
    const char* Name() const override { return "BGGoToTM"; }

private:
    Routine CheckDistance(WorkerStateManager* worker);
};

class BGGoToExitState : public WorkerBaseState {
public:
    void EnterState(WorkerStateManager& worker) override;
    const char* Name() const override { return "BGGoToExitState"; }

private:
    Routine CheckDistance(WorkerStateManager* worker);
};

}  // namespace bassline
