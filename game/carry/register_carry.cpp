/*
 * Adds the carried item's component to the registry under its class name.
 */
#include "game/carry/register_carry.h"

#include "engine/content/component_registry.h"
#include "game/carry/beverage_item.h"

namespace bassline {

void RegisterCarry(ComponentRegistry& registry) {
    registry.Add<BeverageItem>("BeverageItem");
}

}  // namespace bassline
