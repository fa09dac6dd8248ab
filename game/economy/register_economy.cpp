#include "game/economy/register_economy.h"

#include "engine/content/component_registry.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/position_constraint.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/level_win_checker.h"
#include "game/economy/money.h"
#include "game/economy/money_manager.h"
#include "game/economy/store_manager.h"
#include "game/economy/unlockable.h"
#include "game/economy/unlockable_ui.h"
#include "game/economy/upgradeable.h"
#include "game/economy/upgradeable_ui.h"
#include "game/player/player_movement.h"
#include "game/staff/worker_state_manager.h"
#include "game/stations/bartender.h"
#include "game/stations/dj_set.h"

namespace bassline {

void RegisterEconomy(ComponentRegistry& registry) {
    registry.Add<MoneyManager>("MoneyManager");
    registry.Add<Money>("Money");
    registry.Add<Unlockable>("Unlockable");
    registry.Add<UnlockableUI>("UnlockableUI");
    registry.Add<Upgradeable>("Upgradeable");
    registry.Add<UpgradeableUI>("UpgradeableUI");
    registry.Add<StoreManager>("StoreManager");
    registry.Add<LevelWinChecker>("LevelWinChecker");
}

}  // namespace bassline
