#pragma once
// The troublemaker's states. A troublemaker is a customer object given the troublemaker type:
// three hang-around visits with a drink at each, then it walks drunk from one action spot to
// another and vomits there, until the player or a bodyguard leads it to the throw point.
#include <cstdint>

#include "engine/core/routine.h"
#include "game/customers/customer_base_state.h"

namespace bassline {

// Picks the next hang-around point, or starts the trouble once three have been visited.
class TMHangAroundState : public CustomerBaseState {
public:
    int32_t hangAroundCounter = 0;  // points visited in the current series of three

    void EnterState(CustomerStateManager& customer) override;
    const char* Name() const override { return "TMHangAroundState"; }

    template <class V>
    void Visit(V& v) {
        VisitName(v);
        v("hangAroundCounter", hangAroundCounter);
    }
};

// Walks to the hang-around point, drinks there for 3 s, then picks the next one.
class TMGoToHangArroundState : public CustomerBaseState {
public:
    void EnterState(CustomerStateManager& customer) override;
    const char* Name() const override { return "TMGoToHangArroundState"; }
    template <class V>
    void Visit(V& v) {
        VisitName(v);
    }

private:
    Routine CheckDistance(CustomerStateManager* customer);
};

// Passed through at once: the player watcher starts and the troublemaker goes vomiting.
class TMSearchForCustomerState : public CustomerBaseState {
public:
    bool canBeTaken = false;  // set on the first pass and never cleared, not even in the pool
    bool isTaken = false;     // somebody leads it now
    float reTakeCooldown = 0;  // the watcher's pause; 2 s once the player has caught it

    void EnterState(CustomerStateManager& customer) override;
    const char* Name() const override { return "TMSearchForCustomerState"; }
    // Catches the troublemaker for the player who comes within 1.5 of it.
    Routine CheckDistanceToPlayer(CustomerStateManager* customer);

    template <class V>
    void Visit(V& v) {
        VisitName(v);
        v("canBeTaken", canBeTaken);
        v("isTaken", isTaken);
        v("reTakeCooldown", reTakeCooldown);
    }
};

// Walks drunk to an action spot more than 5 from it (seated customers once 3 spots are held).
class TMGoToVomitSpotState : public CustomerBaseState {
public:
    static constexpr int kMostDraws = 10;  // then the farthest point drawn is taken

    void EnterState(CustomerStateManager& customer) override;
    const char* Name() const override { return "TMGoToVomitSpotState"; }
    template <class V>
    void Visit(V& v) {
        VisitName(v);
    }

private:
    Routine CheckDistance(CustomerStateManager* customer);
};

// Leaves vomit on the floor, retches for 15 s, then looks for the next spot.
class TMVomitState : public CustomerBaseState {
public:
    float elapsedTime = 0;
    bool isVomitted = false;  // the vomit effect has started during this stay

    void EnterState(CustomerStateManager& customer) override;
    void UpdateState(CustomerStateManager& customer) override;
    const char* Name() const override { return "TMVomitState"; }

    template <class V>
    void Visit(V& v) {
        VisitName(v);
        v("elapsedTime", elapsedTime);
        v("isVomitted", isVomitted);
    }
};

// Being led out: follows 0.7 behind its leader for up to 10 s; thrown out near the throw point.
class TMParalyseState : public CustomerBaseState {
public:
    float elapsedTime = 0;  // since it was caught

    void EnterState(CustomerStateManager& customer) override;
    void UpdateState(CustomerStateManager& customer) override;
    const char* Name() const override { return "TMParalyseState"; }
    Routine CheckDistance(CustomerStateManager* customer);

    template <class V>
    void Visit(V& v) {
        VisitName(v);
        v("elapsedTime", elapsedTime);
    }
};

}  // namespace bassline
