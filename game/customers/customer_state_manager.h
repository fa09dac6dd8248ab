#pragma once
// The customer agent: a customer's navigation agent and animation, one object of every customer
// state, its open order, its seven particle effects and how much money it throws when pleased.
// Standard customers and troublemakers are the same pooled object; the spawner gives the type.
#include <string>
#include <vector>

#include "engine/content/template.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/carry/carrier.h"
#include "game/carry/order_type.h"
#include "game/customers/customer_states.h"
#include "game/customers/customer_types.h"
#include "game/customers/leisure_states.h"
#include "game/customers/tm_states.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class Animator;
class FieldReader;
class NavMeshAgent;
class ParticleSystem;

// Money pickups a pleased customer throws: `dance` without an order, else by the drink served.
struct MoneyThrowCounts {
    int32_t dance = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t red = 0;

    template <class V>
    void Visit(V& v) {
        v("dance", dance);
        v("green", green);
        v("blue", blue);
        v("red", red);
    }
};

class CustomerStateManager : public Behaviour {
public:
    Template moneyTemplate;
    std::vector<Ref<ParticleSystem>> particleSystems;  // one for each CustomerParticle, in its order
    CustomerBaseState* currentState = nullptr;
    CustomerBaseState* targetState = nullptr;
    ECustomerType eCustomerType = ECustomerType::standard;
    EOrderType orderType = EOrderType::empty;

    CustomerQueueState customerQueueState;
    CustomerIdleState customerIdleState;
    CustomerGoToAction customerGoToActionState;
    CustomerSettleState customerSettleState;  // never entered: a table's own settle state is
    CustomerDanceState customerDanceState;    // never entered: a dance place's own dance state is
    CustomerOrderState customerOrderState;
    CustomerLeaveState customerLeaveState;
    CustomerSatisfactionState customerSatisfactionState;
    CustomerDismissState customerDismissState;
    TMSearchForCustomerState tmSearchForCustomerState;
    TMHangAroundState tmHangAroundState;
    TMGoToHangArroundState tmGoToHangArroundState;
    TMGoToVomitSpotState tmGoToVomitSpotState;
    TMVomitState tmVomitState;
    TMParalyseState tmParalyseState;

    Ref<Transform> currentTargetTransform;
    Vector3 currentTarget{0, 0, 0};
    Ref<Carrier> playerWorkerStateManager;
    Ref<GameObject> currentBeverage;
    MoneyThrowCounts moneyThrowCounts;

    NavMeshAgent* Agent() const { return agent_.get(); }
    Animator* CustomerAnimation() const { return customerAnimation_.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    void SwitchState(CustomerBaseState& state);
    void SwitchStateWithPosition(CustomerBaseState& state, const Vector3& targetPosition);
    void SwitchStateToAction(CustomerBaseState& targetState, Transform* targetTransform);
    // Gives the customer its type for this trip and shows the look of that type at once.
    void SetCustomerType(ECustomerType type);
    // Shows the look of the current type and hides any other: one of the standard looks (drawn
    // once per object, the first time it is a standard customer, and kept) or the troublemaker's.
    void ModelSetter();
    void RemoveBeverage();
    void StopAllParticles();
    int32_t GetMoneyCount() const;

    // Plays one particle effect (an order bubble also shows its bubble); a missing one is skipped.
    void PlayParticle(CustomerParticle effect);
    // The effect's particle system, or null when the template has none there.
    ParticleSystem* Particle(CustomerParticle effect) const;
    void SetTrigger(std::string_view trigger);
    // Returns the customer to the pool `seconds` from now, once per trip through the club.
    void ScheduleReturnToPool(float seconds);
    // Removes the customer from the pending-order list, if it is there.
    void RemoveFromSearchers();

    // Walking with a watch on progress: a customer whose path stays blocked re-plans, then is
    // warped to its goal, so it is never stuck for good.
    void BeginWalk(const Vector3& goal);
    void WatchWalk();
    // Seconds since the walk last came nearer its goal.
    float WalkStalledFor();

    int32_t chosenModel = -1;    // the container child shown now; -1 for none
    int32_t standardModel = -1;  // this object's standard look; -1 until first drawn
    // Counts the trips out of the pool, so that work meant for one trip ends with it.
    int32_t lifeCount() const { return lifeCount_; }
    // A new trip (each activation, so each time the pool hands it out) starts from nothing of
    // the last: every state's counters and flags, the state, the order, the targets, the player,
    // the walk's watch.
    void ResetTrip();

    template <class V>
    void Visit(V& v) {
        v("moneyTemplate", moneyTemplate);
        v("particleSystems", particleSystems);
        v("moneyThrowCounts", moneyThrowCounts);
        if constexpr (kWritesRunTimeFields<V>) {
            RunTimeField(v, "currentState", [this] { return std::string(currentState ? currentState->Name() : ""); });
            RunTimeField(v, "targetState", [this] { return std::string(targetState ? targetState->Name() : ""); });
            v("eCustomerType", eCustomerType);
            v("orderType", orderType);
            v("currentTargetTransform", currentTargetTransform);
            v("currentTarget", currentTarget);
            v("playerWorkerStateManager", playerWorkerStateManager);
            v("currentBeverage", currentBeverage);
            v("chosenModel", chosenModel);
            v("standardModel", standardModel);
            v("lifeCount", lifeCount_);
            v("customerQueueState", customerQueueState);
            v("customerIdleState", customerIdleState);
            v("customerGoToActionState", customerGoToActionState);
            v("customerSettleState", customerSettleState);
            v("customerDanceState", customerDanceState);
            v("customerOrderState", customerOrderState);
            v("customerLeaveState", customerLeaveState);
            v("customerSatisfactionState", customerSatisfactionState);
            v("customerDismissState", customerDismissState);
            v("tmSearchForCustomerState", tmSearchForCustomerState);
            v("tmHangAroundState", tmHangAroundState);
            v("tmGoToHangArroundState", tmGoToHangArroundState);
            v("tmGoToVomitSpotState", tmGoToVomitSpotState);
            v("tmVomitState", tmVomitState);
            v("tmParalyseState", tmParalyseState);
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    Ref<NavMeshAgent> agent_;
    Ref<Animator> customerAnimation_;
    int32_t lifeCount_ = 0;           // trips out of the pool so far
    float templateSpeed_ = 0;         // the agent's speed as the template sets it
    bool poolReturnScheduled_ = false;  // this trip's return is already on its way

    Vector3 walkGoal_{0, 0, 0};
    float walkBest_ = 0;
    float walkProgressTime_ = 0;
    int walkStage_ = 0;  // 0 walking, 1 re-planned, 2 warped
};

}  // namespace bassline
