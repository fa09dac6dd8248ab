/*
 * Passes its own transform to EventManager::ResetTransform on every update.
 */
#include "game/growth/store_manager.h"

#include "game/events/event_manager.h"

namespace bassline {

void StoreManager::Update() { EventManager::ResetTransform(transform()); }

}  // namespace bassline
