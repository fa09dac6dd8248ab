#include "game/carry/carrier.h"
#include "game/customers/customer_manager.h"
#include "game/customers/customer_state_manager.h"
#include "game/customers/spot_manager.h"
#include "game/customers/tm_states.h"
#include "game/events/gameplay_events.h"
#include "game/utility/arrival.h"
#include "game/utility/constant_container.h"

#include <optional>

#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/debug.h"
#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/string_format.h"
#include "engine/core/time.h"
#include "engine/fx/particle_system.h"
#include "engine/nav/nav_mesh_agent.h"

namespace bassline {
namespace {
using Names = ConstantContainer::AnimatorStringHolder;
constexpr int32_t kHangAroundVisits = 3;
constexpr float kDrinkTime = 3.0f;
constexpr float kDrunkSpeed = 2.0f;
constexpr float kMinVomitDistance = 5.0f;  // a new vomit point lies farther than this
constexpr float kVomitEffectAt = 4.0f;
constexpr float kVomitStay = 15.0f;
constexpr float kPlayerReach = 1.5f;  // the player catches a troublemaker this close
constexpr float kRetakeCooldown = 2.0f;
constexpr float kFollowGap = 0.7f;    // a led troublemaker walks this far behind its leader
constexpr float kBreakFree = 10.0f;

float Distance(const CustomerStateManager& customer, const Vector3& point) {
    return glm::distance(customer.transform()->position(), point);
}

// Arrived at the point it walks to (`currentTarget`).
auto ReachedTarget(CustomerStateManager* customer) {
    return [customer] { return Distance(*customer, customer->currentTarget) < ArrivalDistanceHolder::CLOSE_RANGE; };
}

void Stand(CustomerStateManager& customer, bool stopped) {
    if (NavMeshAgent* agent = customer.Agent()) agent->SetIsStopped(stopped);
}

// An action spot more than 5 away. When none is drawn in ten tries (a small club, or the only
// spots lie close), the farthest drawn is taken, so the troublemaker never draws for ever.
std::optional<Vector3> DrawVomitPoint(const CustomerStateManager& customer) {
    const SpotManager* spots = SpotManager::instance.get();
    if (!spots) return std::nullopt;
    std::optional<Vector3> farthest;
    float farthestDistance = -1;
    for (int draw = 0; draw < TMGoToVomitSpotState::kMostDraws; ++draw) {
        const std::optional<Vector3> point = spots->GetRandomActiveActionSpot();
        if (!point) return std::nullopt;
        const float distance = Distance(customer, *point);
        if (distance > kMinVomitDistance) return point;
        if (distance > farthestDistance) {
            farthest = point;
            farthestDistance = distance;
        }
    }
    return farthest;
}
}  // namespace

// --- hanging around --------------------------------------------------------------------------

void TMHangAroundState::EnterState(CustomerStateManager& customer) {
    customer.SetTrigger(Names::WORKER_WALK);
    const SpotManager* spots = SpotManager::instance.get();
    const std::optional<Vector3> point = spots ? spots->GetRandomTMHangAroundPosition() : std::nullopt;
    if (hangAroundCounter < kHangAroundVisits && point) {
        customer.currentTarget = *point;
        customer.BeginWalk(*point);
        customer.SwitchState(customer.tmGoToHangArroundState);
        ++hangAroundCounter;
        return;
    }
    // Series complete (or a club without hang-around points): the trouble starts.
    customer.SwitchState(customer.tmSearchForCustomerState);
    hangAroundCounter = 0;
}

void TMGoToHangArroundState::EnterState(CustomerStateManager& customer) {
    // The walk comes first: at a point it stands at already, the first check starts its drink
    // at once, and the drink must not be overwritten by the walk.
    customer.SetTrigger(Names::WORKER_WALK);
    customer.StartCoroutine(CheckDistance(&customer));
}

Routine TMGoToHangArroundState::CheckDistance(CustomerStateManager* customer) {
    co_await UntilArrived(ReachedTarget(customer), [customer] { customer->WatchWalk(); });
    customer->SetTrigger(Names::TM_DRINK);
    Debug::Log(Format("{0} drinks at a hang-around point", customer->gameObject()->name));
    co_await WaitForSeconds(kDrinkTime);
    customer->SwitchState(customer->tmHangAroundState);
}

// --- making trouble --------------------------------------------------------------------------

void TMSearchForCustomerState::EnterState(CustomerStateManager& customer) {
    customer.StopAllCoroutines();
    isTaken = false;
    customer.StartCoroutine(CheckDistanceToPlayer(&customer));
    canBeTaken = true;
    Debug::Log(Format("{0} starts making trouble", customer.gameObject()->name));
    GameplayEvents::OnTroublemakerStarted.Raise();
    customer.SwitchState(customer.tmGoToVomitSpotState);
}

Routine TMSearchForCustomerState::CheckDistanceToPlayer(CustomerStateManager* customer) {
    co_await WaitForSeconds(reTakeCooldown);
    co_await UntilArrived([customer] {
        const Carrier* player = customer->playerWorkerStateManager.get();
        return player && Distance(*customer, player->transform()->position()) <= kPlayerReach;
    });
    Carrier* player = customer->playerWorkerStateManager.get();
    customer->currentTargetTransform = player->transform();
    if (NavMeshAgent* agent = customer->Agent(); agent && player->Agent()) agent->SetSpeed(player->Agent()->speed());
    Debug::Log(Format("{0} is caught by the player", customer->gameObject()->name));
    customer->SwitchState(customer->tmParalyseState);  // stops this routine too
    reTakeCooldown = kRetakeCooldown;
}

void TMGoToVomitSpotState::EnterState(CustomerStateManager& customer) {
    if (NavMeshAgent* agent = customer.Agent()) agent->SetSpeed(kDrunkSpeed);
    // The walk's look comes before the first check: a point already reached switches to Vomit
    // at once, and its retching must not be overwritten by the drunk walk.
    customer.SetTrigger(Names::DRUNK_WALK);
    customer.StopAllParticles();
    customer.StartCoroutine(CheckDistance(&customer));
}

Routine TMGoToVomitSpotState::CheckDistance(CustomerStateManager* customer) {
    std::optional<Vector3> point = DrawVomitPoint(*customer);
    while (!point) {  // no spot to choose from yet: look again on the next poll
        co_await WaitForSeconds(kPollInterval);
        point = DrawVomitPoint(*customer);
    }
    customer->currentTarget = *point;
    customer->BeginWalk(*point);
    co_await UntilArrived(ReachedTarget(customer), [customer] { customer->WatchWalk(); });
    customer->SwitchState(customer->tmVomitState);
}

void TMVomitState::EnterState(CustomerStateManager& customer) {
    customer.SetTrigger(Names::VOMIT);
    elapsedTime = 0;
    isVomitted = false;
    Stand(customer, true);  // it retches on the spot instead of pushing into the seated customer
    const CustomerManager* manager = CustomerManager::instance.get();
    if (manager && manager->vomitTemplate)
        Instantiate(manager->vomitTemplate, customer.transform()->position(), Quaternion(1, 0, 0, 0));
    Debug::Log(Format("{0} vomits", customer.gameObject()->name));
    GameplayEvents::OnVomit.Raise(customer.transform()->position());
}

void TMVomitState::UpdateState(CustomerStateManager& customer) {
    elapsedTime += Time::deltaTime();
    if (elapsedTime > kVomitEffectAt && !isVomitted) {
        isVomitted = true;
        customer.PlayParticle(CustomerParticle::vomit);
    }
    if (elapsedTime > kVomitStay) {
        elapsedTime = 0;
        Debug::Log("state değişti");
        if (ParticleSystem* effect = customer.Particle(CustomerParticle::vomit)) effect->Stop();
        customer.SwitchState(customer.tmGoToVomitSpotState);
    }
}

// --- led out ---------------------------------------------------------------------------------

void TMParalyseState::EnterState(CustomerStateManager& customer) {
    customer.tmSearchForCustomerState.isTaken = true;
    customer.StopAllCoroutines();
    elapsedTime = 0;
    Stand(customer, false);
    customer.StartCoroutine(CheckDistance(&customer));
    if (Animator* animation = customer.CustomerAnimation()) animation->Play(Names::SAD_WALK);
    // Caught: by the player when it follows the player's carrier, else by a bodyguard.
    const Carrier* player = customer.playerWorkerStateManager.get();
    GameplayEvents::OnTroublemakerCaught.Raise(player && customer.currentTargetTransform.get() == player->transform(),
                                               customer.transform()->position());
}

void TMParalyseState::UpdateState(CustomerStateManager& customer) {
    elapsedTime += Time::deltaTime();
    if (const Transform* leader = customer.currentTargetTransform.get())
        if (NavMeshAgent* agent = customer.Agent()) agent->SetDestination(leader->position() - kFollowGap * leader->forward());
    if (elapsedTime >= kBreakFree) {
        Debug::Log(Format("{0} breaks free", customer.gameObject()->name));
        GameplayEvents::OnTroublemakerBrokeFree.Raise();
        customer.SwitchState(customer.tmSearchForCustomerState);
    }
}

Routine TMParalyseState::CheckDistance(CustomerStateManager* customer) {
    co_await UntilArrived([customer] {
        const SpotManager* spots = SpotManager::instance.get();
        const Transform* throwPoint = spots ? spots->TMThrowTransform.get() : nullptr;
        return throwPoint && Distance(*customer, throwPoint->position()) <= ArrivalDistanceHolder::MID_RANGE;
    });
    Debug::Log(Format("{0} is thrown out", customer->gameObject()->name));
    GameplayEvents::OnTroublemakerThrownOut.Raise(customer->transform()->position());
    customer->SwitchState(customer->customerLeaveState);
    if (CustomerManager* manager = CustomerManager::instance.get())
        std::erase_if(manager->activeTM, [customer](const Ref<CustomerStateManager>& tm) { return tm.get() == customer; });
}

}  // namespace bassline
