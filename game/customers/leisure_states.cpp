/*
 * Takes a customer to an action spot and plays out what happens there. The walk ends in whatever
 * `targetState` was set beforehand: settling glides onto the seat and goes on to the order state,
 * dancing waits for music and ends in satisfaction or in leaving. The movements and waits are
 * coroutines, and since `currentTargetTransform` may become empty during a wait, they read it
 * again afterwards.
 */
#include "game/customers/customer_manager.h"
#include "game/customers/customer_state_manager.h"
#include "game/customers/leisure_states.h"
#include "game/events/gameplay_events.h"
#include "game/utility/arrival.h"
#include "game/utility/constant_container.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/string_format.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"

namespace bassline {
namespace {
using Names = ConstantContainer::AnimatorStringHolder;
// Longer than kSeatGlide, so the glide is over before the customer orders.
constexpr float kSitDownDelay = 1.0f;
constexpr float kSeatGlide = 0.3f;
constexpr float kTurnDuration = 0.25f;
constexpr float kMusicCheckWait = 3.0f;
constexpr int32_t kMusicChecks = 3;

void Stand(CustomerStateManager& customer) {
    if (NavMeshAgent* agent = customer.Agent()) agent->SetIsStopped(true);
}
}  // namespace

// `currentTargetTransform` and `targetState` must be set before this state is entered; without a
// `targetState` the customer arrives and stays in this state.
void CustomerGoToAction::EnterState(CustomerStateManager& customer) {
    customer.SetTrigger(Names::WORKER_WALK);
    if (Transform* spot = customer.currentTargetTransform.get()) customer.BeginWalk(spot->position());
    customer.StartCoroutine(CheckDistance(&customer));
}

Routine CustomerGoToAction::CheckDistance(CustomerStateManager* customer) {
    co_await UntilArrived(
        [customer] {
            const Transform* spot = customer->currentTargetTransform.get();
            // A missing spot counts as arrived, so the wait ends instead of polling for a place
            // that is gone; the check after the wait tells the two cases apart.
            return !spot || glm::distance(spot->position(), customer->transform()->position()) < ArrivalDistanceHolder::CLOSE_RANGE;
        },
        [customer] { customer->WatchWalk(); });
    if (!customer->currentTargetTransform) co_return;  // the spot went away with its area
    if (CustomerBaseState* next = customer->targetState) customer->SwitchState(*next);
}

void CustomerSettleState::EnterState(CustomerStateManager& customer) {
    elapsedTime = 0;
    // The agent is halted before the glide starts, because the glide moves the transform directly
    // and a walking agent would pull against it.
    Stand(customer);
    customer.SetTrigger(Names::WORKER_SIT);
    customer.StartCoroutine(CO_SmoothSeating(&customer));
}

void CustomerSettleState::UpdateState(CustomerStateManager& customer) {
    elapsedTime += Time::deltaTime();
    if (elapsedTime >= kSitDownDelay) customer.SwitchState(customer.customerOrderState);
}

Routine CustomerSettleState::CO_SmoothSeating(CustomerStateManager* customer) {
    Transform* self = customer->transform();
    Transform* seat = customer->currentTargetTransform.get();
    if (!seat) co_return;
    const Vector3 startPosition = self->position();
    const Quaternion startRotation = self->rotation();
    const Vector3 endPosition = seat->position();
    const Quaternion endRotation = seat->rotation();
    float t = 0;
    // Runs at least one step, and the clamp makes the last one land exactly on the seat. With
    // frames of 0.2 s, f is 0.67 and then 1, as t = 0.4 is past the 0.3 s.
    do {
        t += Time::deltaTime();
        const float f = std::clamp(t / kSeatGlide, 0.0f, 1.0f);
        self->SetPosition(glm::mix(startPosition, endPosition, f));
        self->SetRotation(Slerp(startRotation, endRotation, f));
        co_await EndOfFrame();
    } while (t < kSeatGlide);
    // Read again because the seat may have gone during the glide. The final pose uses where the
    // seat is now, not the end point stored at the start.
    seat = customer->currentTargetTransform.get();
    if (!seat) co_return;
    // The agent stands on the seat too, so that it walks off from there rather than from where
    // it stopped.
    if (NavMeshAgent* agent = customer->Agent()) agent->Warp(seat->position());
    self->SetPosition(seat->position());
    self->SetRotation(seat->rotation());
}

void CustomerDanceState::EnterState(CustomerStateManager& customer) {
    customer.StartCoroutine(RotateCustomer(&customer));
    customer.currentState = this;
    // Reset before MusicController starts, as that routine counts its failed checks in it.
    orderCounter = 0;
    Stand(customer);
    customer.StartCoroutine(MusicController(&customer));
    customer.SetTrigger(Names::WORKER_IDLE);
}

Routine CustomerDanceState::RotateCustomer(CustomerStateManager* customer) {
    Transform* self = customer->transform();
    const Quaternion start = self->rotation();
    const Vector3 euler = ToEulerDegrees(start);
    const float heading = static_cast<float>(Random::Range(0, 360));
    // Replaces just the heading and keeps the other two angles, so the customer turns on the spot
    // without tilting.
    const Quaternion end = EulerDegrees(Vector3(euler.x, heading, euler.z));
    float t = 0;
    do {
        t += Time::deltaTime();
        self->SetRotation(Slerp(start, end, std::clamp(t / kTurnDuration, 0.0f, 1.0f)));
        co_await EndOfFrame();
    } while (t < kTurnDuration);
}

// Without music the checks fall at 3, 9 and 15 s after entry, each followed by a show of
// displeasure. The count goes up 3 s after each failed check, so the third one sends the customer
// away at 18 s.
Routine CustomerDanceState::MusicController(CustomerStateManager* customer) {
    co_await WaitForSeconds(kMusicCheckWait);
    while (true) {
        CustomerManager* manager = CustomerManager::instance.get();
        if (manager && manager->IsMusicOn) {
            // The switch comes first: entering satisfaction stops all particles, which would cut
            // off a dance effect played before it.
            customer->SwitchState(customer->customerSatisfactionState);
            customer->SetTrigger(Names::WORKER_DANCE);
            customer->PlayParticle(CustomerParticle::dance);
            co_return;
        }
        customer->SetTrigger(Names::WORKER_IDLE);
        customer->PlayParticle(CustomerParticle::displeasure);
        co_await WaitForSeconds(kMusicCheckWait);
        ++orderCounter;
        if (orderCounter >= kMusicChecks) {
            Debug::Log(Format("{0} found no music and leaves", customer->gameObject()->name));
            GameplayEvents::OnCustomerLeftUnhappy.Raise(ELossReason::NoMusic, customer->transform()->position());
            customer->SwitchState(customer->customerLeaveState);
            // Leaving stops the customer's coroutines, this one included, so nothing may follow
            // the switch but the return.
            co_return;
        }
        co_await WaitForSeconds(kMusicCheckWait);
    }
}

}  // namespace bassline
