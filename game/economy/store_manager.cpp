/*
 * Passes its own transform to EventManager::ResetTransform on every update.
 */
#include "game/economy/store_manager.h"

#include "game/frame/event_manager.h"

namespace bassline {

void StoreManager::Update() { EventManager::ResetTransform(transform()); }

}  // namespace bassline
