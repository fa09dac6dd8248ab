/*
 * Ties the money balance and the money pickup to the text names under which the registry knows
 * them.
 */
#include "game/economy/register_economy.h"

#include "engine/content/component_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/position_constraint.h"
#include "game/economy/money.h"
#include "game/economy/money_manager.h"

namespace bassline {

void RegisterEconomy(ComponentRegistry& registry) {
    registry.Add<MoneyManager>("MoneyManager");
    registry.Add<Money>("Money");
}

}  // namespace bassline
