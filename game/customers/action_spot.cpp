/*
 * Hands arriving customers the state that fits the spot, and takes it back when the spot is
 * destroyed. The states live inside the spot while customers point at them, so OnDestroy must move
 * the occupant off them before they are freed. It finds the occupant through the spot registry's
 * entry for this transform.
 */
#include "game/customers/action_spot.h"

#include "engine/core/game_object.h"
#include "game/customers/customer_state_manager.h"
#include "game/customers/customer_states.h"
#include "game/customers/spot_manager.h"

namespace bassline {

CustomerBaseState& ActionSpot::GetActionState() {
    switch (eActionType) {
        case EActionType::danceArea: return customerDanceState;
        case EActionType::table: return customerSettleState;
    }
    // Made on first need and then kept, so later calls return the same object and OnDestroy can
    // recognise it.
    if (!fallback_) fallback_ = std::make_unique<CustomerIdleState>();
    return *fallback_;
}

void ActionSpot::OnDestroy() {
    SpotManager* spots = SpotManager::instance.get();
    const ActionSpotEntry* entry = spots ? spots->actionSpots.Find(transform()) : nullptr;
    GameObject* holder = entry ? entry->customer.get() : nullptr;
    auto* customer = holder ? holder->GetComponent<CustomerStateManager>() : nullptr;
    if (!customer) return;
    auto ours = [this](const CustomerBaseState* s) {
        return s && (s == &customerSettleState || s == &customerDanceState || s == fallback_.get());
    };
    // A customer that has already moved on to a state of its own is left alone.
    if (!ours(customer->currentState) && !ours(customer->targetState)) return;
    // Cleared in either case, since it may point into this spot.
    customer->targetState = nullptr;
    // Both replacement states belong to the customer, so they outlive the spot. Only an active
    // customer is sent walking out.
    if (holder->activeInHierarchy() && !holder->isDestroying()) customer->SwitchState(customer->customerLeaveState);
    else customer->currentState = &customer->customerIdleState;  // the scene is going: just let go
}

}  // namespace bassline
