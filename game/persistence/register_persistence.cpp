/*
 * Adds the persistence classes to the given registry, each under a string equal to its class name.
 */
#include "game/persistence/register_persistence.h"

#include "engine/content/component_registry.h"
#include "game/persistence/level_increaser.h"
#include "game/persistence/level_progression.h"
#include "game/persistence/resource.h"

namespace bassline {

void RegisterPersistence(ComponentRegistry& registry) {
    registry.Add<Resource>("Resource");
    registry.Add<LevelProgression>("LevelProgression");
    registry.Add<LevelIncreaser>("LevelIncreaser");
}

}  // namespace bassline
