#pragma once
// What the waiters' and the bodyguards' states do to walk: play a look, head for a place, tell
// whether they are there, and the club's places they head for (none when the club has no spot
// manager, or the place is not set).
#include <string_view>

#include "engine/core/math.h"

namespace bassline {

class Transform;
class WorkerStateManager;

namespace WorkerMoves {

void Trigger(WorkerStateManager& worker, std::string_view name);
// Sets the agent's destination; a stopped agent stays stopped (the waiter's walks).
void WalkTo(WorkerStateManager& worker, const Vector3& target);
// Starts a stopped agent again, then sets its destination (the bodyguard's walks).
void WalkOnTo(WorkerStateManager& worker, const Vector3& target);
float Distance(const WorkerStateManager& worker, const Vector3& point);
bool Near(const WorkerStateManager& worker, const Vector3& target, float range);

Transform* WaiterIdleSpot();
Transform* TakeArea();
Transform* BodyguardIdleSpot();
Transform* ExitSpot();

}  // namespace WorkerMoves
}  // namespace bassline
