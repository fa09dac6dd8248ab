/*
 * Runs a customer through the service part of a visit: standing, walking to a slot, ordering,
 * paying and going out. Each state gets the customer as an argument and moves it on through
 * SwitchState, keeping just timers and counters of its own. An order runs on two tracks:
 * UpdateState counts down the patience while the CheckDistance routine watches for the player.
 * Giving up and having paid both lead to the leave state, which shares its way out with the
 * dismiss state.
 */
#include "game/customers/customer_manager.h"
#include "game/customers/customer_state_manager.h"
#include "game/customers/customer_states.h"
#include "game/customers/spot_manager.h"
#include "game/economy/money.h"
#include "game/events/gameplay_events.h"
#include "game/stations/bartender.h"
#include "game/utility/constant_container.h"

#include "engine/content/content.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/string_format.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/tween/tween.h"

namespace bassline {
namespace {
using Names = ConstantContainer::AnimatorStringHolder;
constexpr float kOrderRepeat = 4.0f;   // the bubble shows again every 4 s
constexpr int32_t kOrderPatience = 3;  // the third repeat is the end: 12 s
constexpr float kHandOffTime = 0.1f;   // total time in range before the player is handed the customer
constexpr float kSatisfiedStay = 15.0f;
constexpr float kPoolReturnDelay = 15.0f;
constexpr float kThrowHeight = 2.0f;
constexpr float kThrowDuration = 1.0f;
constexpr float kHeldBackAtTheExit = 1.0f;  // seconds without progress near the crowd at the exit
constexpr float kExitCrowdReach = 2 * ArrivalDistanceHolder::LONG_RANGE;  // how far that crowd may spread

// For log lines. The typed null pointer just tells EnumTableOf which enum's table is wanted; a
// value without a name there is printed as its number.
std::string OrderName(EOrderType type) {
    const std::string_view name = EnumTableOf(static_cast<EOrderType*>(nullptr)).NameOf(type);
    return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

// Leave and Dismiss share the way out: drink gone, order dropped, routines stopped, spot freed.
void StartLeaving(CustomerStateManager& customer, std::string_view trigger) {
    customer.RemoveBeverage();
    customer.RemoveFromSearchers();
    // Ends the order's CheckDistance loop as well, so a customer on its way out is no longer
    // handed to the player.
    customer.StopAllCoroutines();
    customer.SetTrigger(trigger);
    if (SpotManager* spots = SpotManager::instance.get(); spots && spots->leavePos)
        customer.BeginWalk(spots->leavePos->position());
    if (CustomerManager* manager = CustomerManager::instance.get())
        manager->RemoveCustomerFromQueue(customer.gameObject());
    // Set even when there is no leave point to walk to, so the return to the pool depends on the
    // timer and not on reaching the exit.
    customer.ScheduleReturnToPool(kPoolReturnDelay);
}

}  // namespace

void CustomerIdleState::EnterState(CustomerStateManager& customer) {
    customer.SetTrigger(Names::WORKER_IDLE);
    if (NavMeshAgent* agent = customer.Agent()) agent->SetIsStopped(true);
}

// `currentTarget` must hold the slot before this state is entered: the walk is begun from it here,
// while UpdateState just measures the distance to it.
void CustomerQueueState::EnterState(CustomerStateManager& customer) {
    customer.SetTrigger(Names::WORKER_WALK);
    customer.BeginWalk(customer.currentTarget);
}

void CustomerQueueState::UpdateState(CustomerStateManager& customer) {
    if (glm::distance(customer.currentTarget, customer.transform()->position()) < ArrivalDistanceHolder::CLOSE_RANGE) {
        customer.SwitchState(customer.customerIdleState);
        // Without this return the walk would still be watched in the frame that already switched
        // to idle.
        return;
    }
    customer.WatchWalk();
}

void CustomerOrderState::EnterState(CustomerStateManager& customer) {
    orderCounter = 0;
    customer.currentState = this;
    elapsedTime = 0;
    hasOrdered = TryOrder(customer);
}

// Everything with an effect comes after the counter check, so a failed try leaves nothing behind
// and can be repeated each frame. The caller stops trying after the first true, which keeps it to
// one searcher entry and one CheckDistance routine per order.
bool CustomerOrderState::TryOrder(CustomerStateManager& customer) {
    SpotManager* spots = SpotManager::instance.get();
    Bartender* bar = spots ? spots->GetRandomActiveBartender() : nullptr;
    if (!bar) return false;  // no active counter: the customer asks again next frame
    // The drink is taken from the chosen counter, so what is ordered is what an active bar
    // produces. It must be set before the bubble, the searcher entry and the log read it.
    customer.orderType = bar->produceType;
    Debug::Log(Format("{0} orders {1}", customer.gameObject()->name, OrderName(customer.orderType)));
    customer.PlayParticle(OrderParticleFor(customer.orderType));
    if (CustomerManager* manager = CustomerManager::instance.get()) manager->AddNewSearcher(&customer, customer.orderType);
    customer.StartCoroutine(CheckDistance(&customer));
    customer.SetTrigger(Names::WORKER_ANGRY_SIT);
    return true;
}

void CustomerOrderState::UpdateState(CustomerStateManager& customer) {
    // Patience does not run yet: the clock below starts in the frame after the order was placed.
    if (!hasOrdered) {
        hasOrdered = TryOrder(customer);
        return;
    }
    elapsedTime += Time::deltaTime();
    if (elapsedTime >= kOrderRepeat) {
        ++orderCounter;
        // Restarts from zero and drops the overshoot, so a round lasts at least 4 s. With frames
        // of 0.3 s it ends at 4.2 s, and three rounds take 12.6 s.
        elapsedTime = 0;
        customer.PlayParticle(OrderParticleFor(customer.orderType));
    }
    if (orderCounter >= kOrderPatience) {
        Debug::Log(Format("{0} gave up waiting for its {1} drink", customer.gameObject()->name, OrderName(customer.orderType)));
        GameplayEvents::OnCustomerLeftUnhappy.Raise(ELossReason::GaveUpWaiting, customer.transform()->position());
        // Clears the order bubble, which the third repeat has just played again. It has to come
        // before the displeasure effect, or that would be stopped too.
        customer.StopAllParticles();
        customer.PlayParticle(CustomerParticle::displeasure);
        customer.SwitchState(customer.customerLeaveState);
    }
}

// The loop has no exit of its own and runs until the customer's coroutines are stopped. Out of
// range it polls at intervals; in range it runs every frame, so that adding deltaTime measures the
// time really spent there. With frames of 0.03 s the fourth one in range (0.12 s) makes the
// hand-off.
Routine CustomerOrderState::CheckDistance(CustomerStateManager* customer) {
    // Summed over every visit of this order and never reset: once past 0.1 s in range, each
    // frame in range hands the customer over again.
    elapsedPlayerTouchTime = 0;
    while (true) {
        Carrier* player = customer->playerWorkerStateManager.get();
        if (player && glm::distance(customer->transform()->position(), player->transform()->position()) <
                          ArrivalDistanceHolder::MID_RANGE) {
            elapsedPlayerTouchTime += Time::deltaTime();
            if (elapsedPlayerTouchTime > kHandOffTime) {
                player->SwitchPlayerServeState(customer);
            }
            co_await NextFrame();
        } else {
            co_await WaitForSeconds(kPollInterval);
        }
    }
}

// An `orderType` of empty on entry means the customer was not served a drink, and the event and
// the money's origin both depend on that. A money count of zero throws nothing, but the event is
// still raised and the stay still runs.
void CustomerSatisfactionState::EnterState(CustomerStateManager& customer) {
    customer.StopAllParticles();
    const int32_t count = customer.GetMoneyCount();
    Debug::Log(Format("{0} is pleased and throws {1} money", customer.gameObject()->name, count));
    GameplayEvents::OnCustomerPleased.Raise(customer.orderType == EOrderType::empty, customer.transform()->position());
    for (int32_t i = 0; i < count; ++i) ThrowMoney(customer);
    // Cleared after the event and the throws, since both read it; earlier, every drink would be
    // booked as a dance tip.
    customer.orderType = EOrderType::empty;
    elapsedTime = 0;
}

void CustomerSatisfactionState::UpdateState(CustomerStateManager& customer) {
    elapsedTime += Time::deltaTime();
    if (elapsedTime >= kSatisfiedStay) customer.SwitchState(customer.customerLeaveState);
}

void CustomerSatisfactionState::ThrowMoney(CustomerStateManager& customer) {
    if (!customer.moneyTemplate) return;
    const Vector3 from = customer.transform()->position();
    GameObject* money = Instantiate(customer.moneyTemplate, from, Quaternion(1, 0, 0, 0));
    const Vector2 c = Random::insideUnitCircle();
    const float r = Random::Range(1.0f, 2.0f);
    const float h = Random::Range(0.0f, 0.1f);
    // The circle's y becomes the world's z, so the money scatters over the floor. From (3, 0, 5)
    // with c = (0.5, -0.5) and r = 2 it lands at x = 4, z = 4.
    const Vector3 landing(from.x + c.x * r, from.y + h, from.z + c.y * r);
    Tween::Jump(money->transform(), landing, kThrowHeight, 1, kThrowDuration);
    if (auto* pickup = money->GetComponent<Money>())
        pickup->origin = customer.orderType == EOrderType::empty ? EIncomeSource::DanceTip : EIncomeSource::Drink;
}

// Out of the club: everybody heads for the one leave point, so a customer stops once near it,
// or once the others already standing there hold it back, instead of pushing into them until
// it goes back to the pool.
void StandOnceOut(CustomerStateManager& customer) {
    NavMeshAgent* agent = customer.Agent();
    // A stopped agent means the customer already stands, so the idle trigger below is set once and
    // not every frame.
    if (!agent || agent->isStopped()) return;
    const SpotManager* spots = SpotManager::instance.get();
    const Transform* out = spots ? spots->leavePos.get() : nullptr;
    if (!out) return;
    const float distance = glm::distance(out->position(), customer.transform()->position());
    // Being stuck counts just within twice LONG_RANGE of the exit, so a customer held up elsewhere
    // in the club keeps trying to get out. Inside LONG_RANGE it stops without having to stall
    // first.
    const bool heldBack = distance < kExitCrowdReach && customer.WalkStalledFor() >= kHeldBackAtTheExit;
    if (distance >= ArrivalDistanceHolder::LONG_RANGE && !heldBack) return;
    agent->SetIsStopped(true);
    customer.SetTrigger(Names::WORKER_IDLE);
}

void CustomerLeaveState::EnterState(CustomerStateManager& customer) {
    StartLeaving(customer, Names::WORKER_WALK);
}

void CustomerLeaveState::UpdateState(CustomerStateManager& customer) { StandOnceOut(customer); }

void CustomerDismissState::UpdateState(CustomerStateManager& customer) { StandOnceOut(customer); }

// Differs from leaving in the running animation and the fright effect; the walk out and the pool
// timer are the same.
void CustomerDismissState::EnterState(CustomerStateManager& customer) {
    StartLeaving(customer, Names::RUN_LOOK_BACK);
    customer.PlayParticle(CustomerParticle::fright);
}

}  // namespace bassline
