/*
 * Runs the bodyguard's round of searching, chasing, leading out and returning. Each EnterState
 * sets the animation and starts a coroutine that waits for its condition, calls SwitchState and
 * then ends, so a finished state does not go on polling. What must outlast a state is kept on the
 * worker: the search stores its find in targetCustomer and the chase reads it from there. A chase
 * without a target, or whose target is already taken, falls back to the walk to the idle spot.
 */
#include "game/staff/bodyguard_states.h"

#include "engine/anim/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/string_format.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/customers/customer_manager.h"
#include "game/customers/customer_state_manager.h"
#include "game/customers/spot_manager.h"
#include "game/staff/worker_moves.h"
#include "game/staff/worker_state_manager.h"
#include "game/utility/arrival.h"
#include "game/utility/constant_container.h"

namespace bassline {
namespace {
using Names = ConstantContainer::AnimatorStringHolder;
using namespace WorkerMoves;
// Seconds of standing still on each entry to the search, before the list is first read.
constexpr float kFirstLook = 2.0f;
// Seconds between noticing a troublemaker and setting off: one found at the first look is chased 7
// s after the search began.
constexpr float kBeforeChase = 5.0f;
}  // namespace

void BGSearchForTM::EnterState(WorkerStateManager& worker) {
    Trigger(worker, Names::BG_IDLE);
    worker.StartCoroutine(CheckForActiveTM(&worker));
}

Routine BGSearchForTM::CheckForActiveTM(WorkerStateManager* worker) {
    co_await WaitForSeconds(kFirstLook);
    while (true) {
        Ref<CustomerStateManager> found;
        // Fetched again on each pass, because the manager may come or go while the coroutine
        // waits. Without one the pass finds nothing and the search goes on.
        if (const CustomerManager* manager = CustomerManager::instance.get())
            for (const Ref<CustomerStateManager>& tm : manager->activeTM)
                if (tm && tm->tmSearchForCustomerState.canBeTaken) {
                    found = tm;
                    break;
                }
        if (found) {
            co_await WaitForSeconds(kBeforeChase);  // not looked at again meanwhile
            // The troublemaker may have disappeared during the wait; BGGoToTM checks for an empty
            // target on entry.
            worker->targetCustomer = found;
            worker->SwitchState(worker->bgGoToTM);
            co_return;
        }
        co_await WaitForSeconds(kPollInterval);
    }
}

void BGGoToTM::EnterState(WorkerStateManager& worker) {
    if (!worker.targetCustomer) {
        worker.SwitchState(worker.bgGoToIdleState);
        return;
    }
    worker.StartCoroutine(CheckDistance(&worker));
    Trigger(worker, Names::BG_WALK);
}

Routine BGGoToTM::CheckDistance(WorkerStateManager* worker) {
    while (true) {
        CustomerStateManager* tm = worker->targetCustomer.get();
        if (!tm) {  // gone with its scene object: nothing to chase
            worker->SwitchState(worker->bgGoToIdleState);
            co_return;
        }
        const Vector3 at = tm->transform()->position();
        WalkOnTo(*worker, at);  // it may be walking: follow where it is now
        if (Near(*worker, at, ArrivalDistanceHolder::MID_RANGE)) {
            // Looked at only on arrival, since someone else may have taken the troublemaker during
            // the chase. Catching it again would pull it away from whoever leads it.
            if (tm->tmSearchForCustomerState.isTaken) {
                worker->SwitchState(worker->bgGoToIdleState);
                co_return;
            }
            // The guard becomes the target the troublemaker follows, and the speeds are matched so
            // that neither outruns the other. Both are set before the switch to tmParalyseState,
            // so that state finds them in place.
            tm->currentTargetTransform = worker->transform();
            if (NavMeshAgent* agent = tm->Agent(); agent && worker->Agent()) agent->SetSpeed(worker->Agent()->speed());
            Debug::Log(Format("{0} is caught by {1}", tm->gameObject()->name, worker->gameObject()->name));
            tm->SwitchState(tm->tmParalyseState);
            worker->SwitchState(worker->bgGoToExitState);
            co_return;
        }
        co_await WaitForSeconds(kPollInterval);
    }
}

void BGGoToExitState::EnterState(WorkerStateManager& worker) {
    Trigger(worker, Names::BG_WALK);
    if (Transform* exit = ExitSpot()) WalkOnTo(worker, exit->position());
    worker.StartCoroutine(CheckDistance(&worker));
}

Routine BGGoToExitState::CheckDistance(WorkerStateManager* worker) {
    co_await UntilArrived([worker] {
        Transform* exit = ExitSpot();
        // Without an exit spot this stays false, so the guard keeps waiting in this state.
        return exit && Near(*worker, exit->position(), ArrivalDistanceHolder::CLOSE_RANGE);
    });
    worker->SwitchState(worker->bgGoToIdleState);  // it does not wait for the troublemaker
}

void BGGoToIdleState::EnterState(WorkerStateManager& worker) {
    Trigger(worker, Names::BG_WALK);
    worker.StartCoroutine(CheckDistance(&worker));
}

Routine BGGoToIdleState::CheckDistance(WorkerStateManager* worker) {
    Transform* idle = BodyguardIdleSpot();
    if (!idle) {  // a club without an idle spot: it searches where it stands
        worker->SwitchState(worker->bgSearchForTM);
        co_return;
    }
    // The position is copied, so the wait below does not depend on the spot's transform staying
    // alive.
    const Vector3 target = idle->position();
    WalkOnTo(*worker, target);
    co_await UntilArrived([worker, target] { return Near(*worker, target, ArrivalDistanceHolder::MID_RANGE); });
    worker->SwitchState(worker->bgSearchForTM);
}

}  // namespace bassline
