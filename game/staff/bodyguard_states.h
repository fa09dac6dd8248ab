#pragma once
// The bodyguard's states. Until bodyguards are hired they do nothing.
#include "game/staff/worker_base_state.h"

namespace bassline {

class BGSearchForTM : public WorkerBaseState {
public:
    const char* Name() const override { return "BGSearchForTM"; }
};

class BGGoToIdleState : public WorkerBaseState {
public:
    const char* Name() const override { return "BGGoToIdleState"; }
};

class BGGoToTM : public WorkerBaseState {
public:
    const char* Name() const override { return "BGGoToTM"; }
};

class BGGoToExitState : public WorkerBaseState {
public:
    const char* Name() const override { return "BGGoToExitState"; }
};

}  // namespace bassline
