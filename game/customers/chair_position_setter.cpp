/*
 * Passes the listed transforms to the spot registry, once, in Start. An empty reference is skipped
 * silently, while a transform without an ActionSpot is logged and left out; neither stops the
 * rest.
 */
#include "game/customers/chair_position_setter.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "game/customers/action_spot.h"
#include "game/customers/spot_manager.h"

namespace bassline {

void ChairPositionSetter::Start() {
    SpotManager* spots = SpotManager::instance.get();
    // Nothing tries again later, so the registry must already be set when Start runs.
    if (!spots) {
        Debug::LogError(gameObject()->Path() + ": no spot registry in the scene; its spots stay unused");
        return;
    }
    for (const Ref<Transform>& spot : spotsTransforms) {
        Transform* t = spot.get();
        if (!t) continue;
        // A customer is seated through the spot's ActionSpot, so a spot without one could never be
        // used.
        if (!t->gameObject()->GetComponent<ActionSpot>()) {
            Debug::LogError(gameObject()->Path() + ": " + t->gameObject()->Path() + " has no ActionSpot; not registered");
            continue;
        }
        spots->AddActionSpot(t);
    }
}

}  // namespace bassline
