#include "game/staff/worker_npc_serve_state.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "game/carry/beverage_item.h"
#include "game/customers/customer_state_manager.h"
#include "game/events/gameplay_events.h"
#include "game/staff/worker_state_manager.h"

namespace bassline {
namespace {
constexpr float kJumpHeight = 1.0f;
constexpr float kJumpDuration = 0.5f;

// Where a drink served at the customer's spot is put: the spot's first child.
Vector3 DrinkPlace(const CustomerStateManager& customer) {
    Transform* spot = customer.currentTargetTransform.get();
    if (spot && spot->childCount() > 0) return spot->GetChild(0)->position();
    return customer.transform()->position();
}
}  // namespace

void WorkerNPCServeState::EnterState(WorkerStateManager& worker) {
    // A waiter serves even when its last accepted order is used up: the customer it claimed is
    // out of the pending list, so nobody else would come. Serve hands over nothing when no
    // carried drink matches, and sends the waiter on to its next customer either way.
    Serve(worker);
}

void WorkerNPCServeState::Serve(WorkerStateManager& worker) {
    if (CustomerStateManager* customer = worker.currentCustomer.get()) {
        for (size_t i = 0; i < worker.stackedBeverages.size(); ++i) {
            BeverageItem* item = worker.stackedBeverages[i].get();
            if (!item || item->orderType != customer->orderType) continue;
            if (customer->currentState != &customer->customerOrderState) break;
            const EOrderType kind = item->orderType;
            customer->SwitchState(customer->customerSatisfactionState);
            worker.stackedBeverages.erase(worker.stackedBeverages.begin() + static_cast<std::ptrdiff_t>(i));
            customer->currentBeverage = item->gameObject();
            item->transform()->SetParent(customer->transform(), true);
            Tweens::Kill(item->transform());  // a jump onto the tray still under way would fight this one
            Tween::Jump(item->transform(), DrinkPlace(*customer), kJumpHeight, 1, kJumpDuration);
            worker.currentStackIndex -= 1;
            RePositionStack(worker);
            if (worker.workerType == EWorkerType::PLAYER) GameplayEvents::OnTrayCountChanged.Raise(kind, -1);
            break;
        }
    }
    if (worker.workerType == EWorkerType::PLAYER) worker.SwitchState(worker.playerIdleState);
    else worker.SwitchState(worker.workerSearchForCustomerState);
}

void WorkerNPCServeState::RePositionStack(WorkerStateManager& worker) {
    for (size_t slot = 0; slot < worker.stackedBeverages.size() && slot < worker.stackPositions.size(); ++slot)
        if (BeverageItem* item = worker.stackedBeverages[slot].get()) {
            Tweens::Kill(item->transform());  // lands in its new slot, not the one it was jumping to
            item->transform()->SetLocalPosition(worker.stackPositions[slot]);
        }
}

}  // namespace bassline
