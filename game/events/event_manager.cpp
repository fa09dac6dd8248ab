/*
 * Resets a transform, with position in world space but rotation relative to the parent, and
 * empties the shared events of their listeners.
 */
#include "game/events/event_manager.h"

#include "engine/core/transform.h"

namespace bassline {

void EventManager::ResetTransform(Transform* trans) {
    trans->SetPosition(Vector3(0, 0, 0));
    trans->SetLocalRotation(IdentityRotation());
}

void EventManager::ClearAll() {
    // An event left out of this list keeps its listeners after ClearAll.
    for (Event<>* e : {&OnSceneStart, &OnGameStart, &OnWin, &OnLose, &OnSceneEnd, &OnInputEnabled, &OnInputDisabled})
        e->Clear();
}

}  // namespace bassline
