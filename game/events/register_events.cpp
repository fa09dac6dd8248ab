/*
 * Adds the event channel asset, the player position asset and the behaviour that fills it to the
 * component registry. Assets and behaviours go in through the same Add call, each under its class
 * name.
 */
#include "game/events/register_events.h"

#include "engine/content/component_registry.h"
#include "game/events/game_events_so.h"
#include "game/events/player_position.h"

namespace bassline {

void RegisterEvents(ComponentRegistry& registry) {
    registry.Add<GameEventsSO>("GameEventsSO");
    registry.Add<PlayerPositionHolder>("PlayerPositionHolder");
    registry.Add<PlayerPosition>("PlayerPosition");
}

}  // namespace bassline
