/*
 * Drives a hired waiter from the idle spot to the bar, on to customers and back. Walking and
 * waiting states start a coroutine that polls and then switches state, while loading and claiming
 * decide within EnterState and switch at once. The worker carries the shared data: serveList holds
 * the accepted orders, stackedBeverages and currentStackIndex describe the tray, and
 * currentCustomer is the claim being walked to. Customers' pending orders live in the
 * CustomerManager, where accepting leaves an order in place and only claiming removes it.
 */
#include "game/staff/waiter_states.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/carry/beverage_item.h"
#include "game/customers/customer_manager.h"
#include "game/customers/customer_state_manager.h"
#include "game/customers/spot_manager.h"
#include "game/staff/worker_moves.h"
#include "game/staff/worker_state_manager.h"
#include "game/stations/bartender.h"
#include "game/utility/arrival.h"
#include "game/utility/constant_container.h"

namespace bassline {
namespace {
using Names = ConstantContainer::AnimatorStringHolder;
using namespace WorkerMoves;
constexpr int kRandomDraws = 30;          // random picks that top the tray up after loading
constexpr float kGiveUpCount = 100.0f;    // about 100 s of walking to one customer

// The accepted orders behave as a dictionary keyed by customer, in the order of acceptance.
void AcceptOrder(WorkerStateManager& worker, CustomerStateManager* customer, EOrderType kind) {
    for (ServeOrder& order : worker.serveList)
        if (order.customer.get() == customer) {
            // A customer already in the list keeps its place and only its kind changes, so no
            // customer appears twice.
            order.orderType = kind;
            return;
        }
    worker.serveList.push_back({Ref<CustomerStateManager>(customer), kind});
}

void DropOrder(WorkerStateManager& worker, const CustomerStateManager* customer) {
    std::erase_if(worker.serveList, [customer](const ServeOrder& order) { return order.customer.get() == customer; });
}

// Asks about the kind alone, whoever ordered it: a drink accepted for one customer counts as a
// match for any other order of that kind.
bool IsAccepted(const WorkerStateManager& worker, EOrderType kind) {
    return std::any_of(worker.serveList.begin(), worker.serveList.end(),
                       [kind](const ServeOrder& order) { return order.orderType == kind; });
}
}  // namespace

// --- idle spot -------------------------------------------------------------------------------

void WorkerGoToIdleState::EnterState(WorkerStateManager& worker) {
    // The walk animation starts before the check, which may already find the waiter there.
    Trigger(worker, Names::STACK_WALK);
    if (Transform* idle = WaiterIdleSpot()) WalkTo(worker, idle->position());
    worker.StartCoroutine(CheckDistance(&worker));
}

Routine WorkerGoToIdleState::CheckDistance(WorkerStateManager* worker) {
    co_await UntilArrived([worker] {
        Transform* idle = WaiterIdleSpot();
        // The spot is looked up on each check, so a missing one means waiting on, not arriving.
        return idle && Near(*worker, idle->position(), ArrivalDistanceHolder::CLOSE_RANGE);
    });
    if (!worker->stackedBeverages.empty()) {
        // Leftovers of the cycle are thrown away here, and nowhere else.
        for (const Ref<BeverageItem>& item : worker->stackedBeverages)
            if (item) Destroy(item->gameObject());
        worker->serveList.clear();
        worker->stackedBeverages.clear();
        // Goes together with emptying the list: the index names the next free slot, and a stale
        // one would start the next load partway up the stack.
        worker->currentStackIndex = 0;
    }
    worker->SwitchState(worker->workerNpcSearchStateState);
}

void WorkerNPCSearchState::EnterState(WorkerStateManager& worker) {
    Trigger(worker, Names::STACK_IDLE);
    worker.StartCoroutine(SearchForOrder(&worker));
}

Routine WorkerNPCSearchState::SearchForOrder(WorkerStateManager* worker) {
    co_await WaitForSeconds(kPollInterval);
    // Only checks that something is pending. Nothing is accepted or reserved yet, so several
    // waiters may set off for the same order.
    while (!(CustomerManager::instance && !CustomerManager::instance->activeSearchs.empty()))
        co_await WaitForSeconds(kPollInterval);
    worker->SwitchState(worker->workerGoToBartenderAreaState);
}

// --- bar counters ----------------------------------------------------------------------------

void WorkerGoToBartenderAreaState::EnterState(WorkerStateManager& worker) {
    Trigger(worker, Names::STACK_WALK);
    if (Transform* area = TakeArea()) WalkTo(worker, area->position());
    worker.StartCoroutine(CheckDistance(&worker));
}

Routine WorkerGoToBartenderAreaState::CheckDistance(WorkerStateManager* worker) {
    co_await UntilArrived([worker] {
        Transform* area = TakeArea();
        return area && Near(*worker, area->position(), ArrivalDistanceHolder::CLOSE_RANGE);
    });
    worker->SwitchState(worker->workerSearchServeOrderState);
}

void WorkerSearchServeOrderState::EnterState(WorkerStateManager& worker) {
    Trigger(worker, Names::STACK_WALK);
    worker.StartCoroutine(SearchOrder(&worker));
}

Routine WorkerSearchServeOrderState::SearchOrder(WorkerStateManager* worker) {
    // The orders that sent the waiter here may have been claimed during the walk, so it stays at
    // the bar and looks again until at least one is accepted.
    bool isTakeAnyBeverage = false;
    while (true) {
        if (CustomerManager* customers = CustomerManager::instance.get())
            for (const auto& [customer, kind] : customers->activeSearchs) {
                if (worker->IsStackFull()) continue;
                AcceptOrder(*worker, customer, kind);  // the order stays pending for everyone
                isTakeAnyBeverage = true;
            }
        if (isTakeAnyBeverage) break;
        co_await WaitForSeconds(kPollInterval);
    }
    worker->SwitchState(worker->workerStackState);
}

void WorkerStackState::StackItem(WorkerStateManager& worker, BeverageItem* item) {
    worker.stackedBeverages.emplace_back(item);
    item->transform()->SetParent(worker.transform(), true);
    const size_t slot = static_cast<size_t>(worker.currentStackIndex);
    // The positions are fetched again only when the next slot lies beyond the known ones. If there
    // is still no place for it, the item is carried and counted but not moved into position.
    if (slot >= worker.stackPositions.size()) worker.stackPositions = worker.GetStackPositions();
    if (slot < worker.stackPositions.size()) item->transform()->SetLocalPosition(worker.stackPositions[slot]);
    worker.currentStackIndex += 1;
}

void WorkerStackState::EnterState(WorkerStateManager& worker) {
    // Stands in for the list when there is no SpotManager; both loops then load nothing and the
    // waiter moves on with the tray as it is.
    const std::vector<Ref<Bartender>> none;
    const std::vector<Ref<Bartender>>& bartenders = SpotManager::instance ? SpotManager::instance->bartenders : none;
    // A waiter takes at the shared take area without paying.
    const std::vector<ServeOrder> accepted = worker.serveList;
    for (const ServeOrder& order : accepted) {
        // Takes at most one drink per order, from the first counter of the right kind that hands
        // one over. With two orders of one kind and a single drink left, the second order goes
        // without.
        for (const Ref<Bartender>& bartender : bartenders) {
            // Leaves only the inner loop; the remaining orders then each stop here as well.
            if (worker.IsStackFull()) break;
            if (!bartender || bartender->produceType != order.orderType) continue;
            if (BeverageItem* item = bartender->RemoveBeverage()) {
                StackItem(worker, item);
                break;
            }
        }
    }
    // Draws are attempts, not drinks: one that hits an empty counter is used up too, so the tray
    // may still have room after 30. The check for an empty list keeps the random index from being
    // drawn out of nothing.
    for (int draw = 0; draw < kRandomDraws && !worker.IsStackFull() && !bartenders.empty(); ++draw) {
        Bartender* bartender = bartenders[static_cast<size_t>(Random::Range(0, static_cast<int>(bartenders.size())))].get();
        if (!bartender) continue;
        if (BeverageItem* item = bartender->RemoveBeverage()) StackItem(worker, item);
    }
    worker.SwitchState(worker.workerSearchForCustomerState);
}

// --- customers -------------------------------------------------------------------------------

void WorkerSearchForCustomerState::EnterState(WorkerStateManager& worker) {
    // With no accepted order left, no drink can match, so whatever remains on the tray goes back
    // to the idle spot.
    if (worker.serveList.empty()) {
        worker.SwitchState(worker.workerGoToIdleState);
        return;
    }
    if (CustomerManager* customers = CustomerManager::instance.get()) {
        // Any carried drink of an accepted kind is enough to claim the first pending customer,
        // whatever it ordered; arrival decides whether it can be served.
        const bool carriesAccepted = std::any_of(worker.stackedBeverages.begin(), worker.stackedBeverages.end(),
                                                 [&worker](const Ref<BeverageItem>& item) {
                                                     return item && IsAccepted(worker, item->orderType);
                                                 });
        if (carriesAccepted && !customers->activeSearchs.empty()) {
            // The pointer is taken out before Remove, which ends the life of the entry it was read
            // from.
            CustomerStateManager* customer = customers->activeSearchs.begin()->first;
            worker.currentCustomer = customer;
            customers->activeSearchs.Remove(customer);  // claimed: no other carrier walks to it
            worker.SwitchState(worker.workerGoToCustomerState);
            return;
        }
    }
    // Reached when no carried drink matches or nobody is pending. The accepted orders belong to
    // this round only; kept, they would let a later round match drinks against old requests.
    worker.serveList.clear();
    worker.SwitchState(worker.workerGoToIdleState);
}

void WorkerGoToCustomerState::EnterState(WorkerStateManager& worker) {
    CustomerStateManager* customer = worker.currentCustomer.get();
    // The claimed customer may have disappeared since the claim; there is nowhere to walk, so the
    // serve state takes over directly.
    if (!customer) {
        worker.SwitchState(worker.workerNpcServeState);
        return;
    }
    Trigger(worker, Names::STACK_WALK);
    WalkTo(worker, customer->transform()->position());
    // Dropped as the walk starts, so this order no longer justifies a further claim. With one
    // customer accepted for kind A and another for kind B, walking to the first leaves only B, and
    // a spare A drink no longer counts as a match.
    DropOrder(worker, customer);
    worker.StartCoroutine(CheckDistance(&worker));
}

// Without a customer the target is the waiter's own place, so the distance is zero and no walk is
// waited for.
Routine WorkerGoToCustomerState::CheckDistance(WorkerStateManager* worker) {
    // The customer's place when the walk began: a customer that moves off is not followed.
    const Vector3 target = worker->currentCustomer ? worker->currentCustomer->transform()->position()
                                                   : worker->transform()->position();
    float counter = 0;
    while (true) {
        // Counts passes rather than measured time: each adds 0.1, so the limit of 100 comes after
        // about 1000 polls. A change of the poll interval changes how long the waiter keeps
        // trying.
        counter += 0.1f;
        if (counter >= kGiveUpCount) {
            worker->StopAllCoroutines();
            worker->SwitchState(worker->workerGoToIdleState);
            co_return;
        }
        if (Near(*worker, target, ArrivalDistanceHolder::MID_RANGE)) {
            // Must come before SwitchState: the next state may start a coroutine of its own on
            // entry, and stopping afterwards would end that one as well.
            worker->StopAllCoroutines();
            worker->SwitchState(worker->workerNpcServeState);
            co_return;
        }
        co_await WaitForSeconds(kPollInterval);
    }
}

}  // namespace bassline
