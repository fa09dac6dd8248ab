/*
 * Small helpers through which the waiter and bodyguard states animate, steer and measure a worker.
 * A worker without an animator or agent is passed over silently, and a spot that cannot be found
 * comes back as null, so callers check it before use.
 */
#include "game/staff/worker_moves.h"

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/customers/spot_manager.h"
#include "game/staff/worker_state_manager.h"

namespace bassline::WorkerMoves {

void Trigger(WorkerStateManager& worker, std::string_view name) {
    if (Animator* animation = worker.WorkerAnimation()) animation->SetTrigger(name);
}

void WalkTo(WorkerStateManager& worker, const Vector3& target) {
    if (NavMeshAgent* agent = worker.Agent()) agent->SetDestination(target);
}

// Also releases an agent that was stopped, which WalkTo leaves as it is; a new destination alone
// would not set it moving.
void WalkOnTo(WorkerStateManager& worker, const Vector3& target) {
    if (NavMeshAgent* agent = worker.Agent()) {
        agent->SetIsStopped(false);
        agent->SetDestination(target);
    }
}

float Distance(const WorkerStateManager& worker, const Vector3& point) {
    return glm::distance(worker.transform()->position(), point);
}

// Strictly less: a worker exactly at the range has not arrived.
bool Near(const WorkerStateManager& worker, const Vector3& target, float range) { return Distance(worker, target) < range; }

Transform* WaiterIdleSpot() { return SpotManager::instance ? SpotManager::instance->npcIdleTransform.get() : nullptr; }
Transform* TakeArea() { return SpotManager::instance ? SpotManager::instance->npcTakeAreaTransform.get() : nullptr; }
Transform* BodyguardIdleSpot() { return SpotManager::instance ? SpotManager::instance->BGIdleTransform.get() : nullptr; }
Transform* ExitSpot() { return SpotManager::instance ? SpotManager::instance->ExitTransform.get() : nullptr; }

}  // namespace bassline::WorkerMoves
