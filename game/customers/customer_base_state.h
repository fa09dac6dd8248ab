#pragma once
// A state of a customer. A state holds only its own counters and timers; the customer it acts
// on is always passed in.
namespace bassline {

class CustomerStateManager;

class CustomerBaseState {
public:
    virtual ~CustomerBaseState() = default;
    virtual void EnterState(CustomerStateManager& customer) { (void)customer; }
    virtual void UpdateState(CustomerStateManager& customer) { (void)customer; }
    // The class name, for the state dump.
    virtual const char* Name() const = 0;
};

}  // namespace bassline
