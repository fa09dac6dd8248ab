#pragma once
// A state of a customer. A state holds only its own counters and timers; the customer it acts
// on is always passed in.
#include <string>

namespace bassline {

class CustomerStateManager;

class CustomerBaseState {
public:
    virtual ~CustomerBaseState() = default;
    virtual void EnterState(CustomerStateManager& customer) { (void)customer; }
    virtual void UpdateState(CustomerStateManager& customer) { (void)customer; }
    // The class name, for the state dump.
    virtual const char* Name() const = 0;

    // How the state dump shows a state a customer or spot owns: its class and its counters.
    template <class V>
    void VisitName(V& v) const {
        std::string name = Name();
        v("state", name);
    }
};

}  // namespace bassline
