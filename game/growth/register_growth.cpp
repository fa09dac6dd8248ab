/*
 * Ties each growth behaviour's C++ type to a string name in the component registry.
 */
#include "game/growth/register_growth.h"

#include "engine/content/component_registry.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/growth/away_earnings.h"
#include "game/growth/level_win_checker.h"
#include "game/growth/store_manager.h"
#include "game/growth/tm_spawner_starter.h"
#include "game/growth/unlockable.h"
#include "game/growth/unlockable_ui.h"
#include "game/growth/upgradeable.h"
#include "game/growth/upgradeable_ui.h"
#include "game/player/player_movement.h"
#include "game/staff/worker_state_manager.h"
#include "game/stations/bartender.h"
#include "game/stations/dj_set.h"

namespace bassline {

// Nothing is gathered automatically: a behaviour added to this group needs its own line here. The
// names are plain strings, independent of the C++ identifiers, so renaming a class leaves its
// registered name unchanged until the string is edited too.
void RegisterGrowth(ComponentRegistry& registry) {
    registry.Add<Unlockable>("Unlockable");
    registry.Add<UnlockableUI>("UnlockableUI");
    registry.Add<Upgradeable>("Upgradeable");
    registry.Add<UpgradeableUI>("UpgradeableUI");
    registry.Add<StoreManager>("StoreManager");
    registry.Add<LevelWinChecker>("LevelWinChecker");
    registry.Add<TMSpawnerStarter>("TMSpawnerStarter");
    registry.Add<AwayEarnings>("AwayEarnings");
}

}  // namespace bassline
