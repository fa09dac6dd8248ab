#pragma once
// The player's own states: standing empty-handed and putting an item onto the tray.
#include "game/staff/worker_base_state.h"

namespace bassline {

class PlayerIdleState : public WorkerBaseState {
public:
    void EnterState(WorkerStateManager& worker) override;
    const char* Name() const override { return "PlayerIdleState"; }
};

class PlayerStackState : public WorkerBaseState {
public:
    void EnterState(WorkerStateManager& worker) override;
    void UpdateState(WorkerStateManager& worker) override { (void)worker; }
    const char* Name() const override { return "PlayerStackState"; }
};

}  // namespace bassline
