/*
 * Makes WorkerStateManager, the component that the player, waiter and bodyguard states act on,
 * known to the registry by name.
 */
#include "game/staff/register_staff.h"

#include "engine/content/component_registry.h"
#include "game/carry/beverage_item.h"
#include "game/player/player_movement.h"
#include "game/staff/worker_state_manager.h"
#include "game/stations/bartender.h"

namespace bassline {

void RegisterStaff(ComponentRegistry& registry) { registry.Add<WorkerStateManager>("WorkerStateManager"); }

}  // namespace bassline
