#pragma once
// The troublemaker's states. A troublemaker is a customer object given the troublemaker type;
// what it does in each state comes with the troublemakers themselves.
#include "game/customers/customer_base_state.h"

namespace bassline {

class TMHangAroundState : public CustomerBaseState {
public:
    const char* Name() const override { return "TMHangAroundState"; }
};

class TMGoToHangArroundState : public CustomerBaseState {
public:
    const char* Name() const override { return "TMGoToHangArroundState"; }
};

class TMSearchForCustomerState : public CustomerBaseState {
public:
    bool canBeTaken = false;
    bool isTaken = false;
    const char* Name() const override { return "TMSearchForCustomerState"; }
};

class TMGoToVomitSpotState : public CustomerBaseState {
public:
    const char* Name() const override { return "TMGoToVomitSpotState"; }
};

class TMVomitState : public CustomerBaseState {
public:
    const char* Name() const override { return "TMVomitState"; }
};

class TMParalyseState : public CustomerBaseState {
public:
    const char* Name() const override { return "TMParalyseState"; }
};

}  // namespace bassline
