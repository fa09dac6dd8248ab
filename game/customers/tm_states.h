#pragma once
// The troublemaker's states. A troublemaker is a customer object given the troublemaker type;
// what it does in each state comes with the troublemakers themselves.
#include "game/customers/customer_base_state.h"

namespace bassline {

class TMHangAroundState : public CustomerBaseState {
public:
    const char* Name() const override { return "TMHangAroundState"; }
    template <class V>
    void Visit(V& v) {
        VisitName(v);
    }
};

class TMGoToHangArroundState : public CustomerBaseState {
public:
    const char* Name() const override { return "TMGoToHangArroundState"; }
    template <class V>
    void Visit(V& v) {
        VisitName(v);
    }
};

class TMSearchForCustomerState : public CustomerBaseState {
public:
    bool canBeTaken = false;
    bool isTaken = false;
    const char* Name() const override { return "TMSearchForCustomerState"; }
    template <class V>
    void Visit(V& v) {
        VisitName(v);
        v("canBeTaken", canBeTaken);
        v("isTaken", isTaken);
    }
};

class TMGoToVomitSpotState : public CustomerBaseState {
public:
    const char* Name() const override { return "TMGoToVomitSpotState"; }
    template <class V>
    void Visit(V& v) {
        VisitName(v);
    }
};

class TMVomitState : public CustomerBaseState {
public:
    const char* Name() const override { return "TMVomitState"; }
    template <class V>
    void Visit(V& v) {
        VisitName(v);
    }
};

class TMParalyseState : public CustomerBaseState {
public:
    const char* Name() const override { return "TMParalyseState"; }
    template <class V>
    void Visit(V& v) {
        VisitName(v);
    }
};

}  // namespace bassline
