#pragma once
// A state of a carrier agent. States hold no per-carrier data: every call gets its carrier.
namespace bassline {

class WorkerStateManager;

class WorkerBaseState {
public:
    virtual ~WorkerBaseState() = default;
    virtual void EnterState(WorkerStateManager& worker) { (void)worker; }
    virtual void UpdateState(WorkerStateManager& worker) { (void)worker; }
    // The class name, for the state dump.
    virtual const char* Name() const = 0;
};

}  // namespace bassline
