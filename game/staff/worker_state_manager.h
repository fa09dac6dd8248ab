#pragma once
// The carrier agent: the player, a hired waiter or a bodyguard. It walks on the navigation mesh,
// carries a stack of items above its tray and runs a small state machine of plain objects.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/carry/carrier.h"
#include "game/carry/order_type.h"
#include "game/carry/worker_type.h"
#include "game/staff/bodyguard_states.h"
#include "game/staff/player_states.h"
#include "game/staff/waiter_states.h"
#include "game/staff/worker_npc_serve_state.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class Animator;
class Bartender;
class BeverageItem;
class CustomerStateManager;
class FieldReader;
class NavMeshAgent;
class PlayerMovement;

// One accepted order of a waiter: the customer and the kind it ordered.
struct ServeOrder {
    Ref<CustomerStateManager> customer;
    EOrderType orderType = EOrderType::empty;
};

// An accepted order as the state dump shows it (the customer by its object's path).
struct ServeOrderEntry {
    Ref<GameObject> customer;
    EOrderType orderType = EOrderType::empty;

    template <class V>
    void Visit(V& v) {
        v("customer", customer);
        v("orderType", orderType);
    }
};

class WorkerStateManager : public Carrier {
public:
    WorkerBaseState* currentState = nullptr;
    WorkerBaseState* previousState = nullptr;
    Ref<PlayerMovement> playerMovement;
    Ref<Bartender> targetBartender;
    Ref<CustomerStateManager> targetCustomer;
    int32_t currentStackIndex = 0;
    Ref<CustomerStateManager> currentCustomer;

    WorkerNPCSearchState workerNpcSearchStateState;
    PlayerIdleState playerIdleState;
    PlayerStackState playerStackState;
    WorkerStackState workerStackState;
    WorkerTakeBeverageState workerTakeBeverageState;
    WorkerNPCServeState workerNpcServeState;
    WorkerGoToBartenderAreaState workerGoToBartenderAreaState;
    WorkerSearchServeOrderState workerSearchServeOrderState;
    WorkerSearchForCustomerState workerSearchForCustomerState;
    WorkerGoToCustomerState workerGoToCustomerState;
    WorkerGoToIdleState workerGoToIdleState;
    BGSearchForTM bgSearchForTM;
    BGGoToIdleState bgGoToIdleState;
    BGGoToTM bgGoToTM;
    BGGoToExitState bgGoToExitState;

    float stackPositionDensity = 0.25f;
    Ref<Transform> trayTransform;
    std::vector<Vector3> stackPositions;
    int32_t stackHeight = 4;
    std::vector<ServeOrder> serveList;  // in the order the orders were accepted
    Ref<GameObject> upgradeableUI;

    NavMeshAgent* Agent() const override { return agent_.get(); }
    Animator* WorkerAnimation() const { return workerAnimation_.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;

    void SwitchState(WorkerBaseState& state);
    void AddBeverageToStack(BeverageItem* beverageItem) override;
    void SwitchPlayerServeState(Ref<CustomerStateManager> customer) override;
    BeverageItem* DropPlakFromStack() override;
    bool IsStackFull() const override;
    // Raises the stack height and the walking speed by one increment (`times` increments,
    // added one by one, when a kept level is rebuilt) and lays out the tray's slots once.
    void SetWorkerStats(int32_t _stackHeight, float _moveSpeed, int32_t times = 1);
    void RemoveAllBeverages() override;
    std::vector<Vector3> GetStackPositions() const;

    // The kinds on the stack, bottom first.
    std::vector<EOrderType> StackedKinds() const;

    template <class V>
    void Visit(V& v) {
        v("workerType", workerType);
        v("stackPositionDensity", stackPositionDensity);
        v("trayTransform", trayTransform);
        v("stackHeight", stackHeight);
        v("upgradeableUI", upgradeableUI);
        if constexpr (kWritesRunTimeFields<V>) {
            RunTimeField(v, "currentState", [this] { return std::string(currentState ? currentState->Name() : ""); });
            RunTimeField(v, "previousState", [this] { return std::string(previousState ? previousState->Name() : ""); });
            v("playerMovement", playerMovement);
            v("targetBartender", targetBartender);
            RunTimeField(v, "targetCustomer", [this] { return ObjectOf(targetCustomer); });
            v("currentBeverage", currentBeverage);
            RunTimeField(v, "currentCustomer", [this] { return ObjectOf(currentCustomer); });
            RunTimeField(v, "serveList", [this] { return ServeListEntries(); });
            v("stackedBeverages", stackedBeverages);
            RunTimeField(v, "stackedKinds", [this] { return StackedKinds(); });
            v("currentStackIndex", currentStackIndex);
            v("stackPositions", stackPositions);
            RunTimeField(v, "agentSpeed", [this] { return AgentSpeed(); });
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    static Ref<GameObject> ObjectOf(const Ref<CustomerStateManager>& customer);
    std::vector<ServeOrderEntry> ServeListEntries() const;
    void BindAgentAndAnimation();
    float AgentSpeed() const;

    Ref<NavMeshAgent> agent_;
    Ref<Animator> workerAnimation_;
};

}  // namespace bassline
