#include "game/stations/register_stations.h"

#include "engine/content/component_registry.h"
#include "game/stations/bartender.h"
#include "game/stations/beverage_item.h"
#include "game/staff/worker_state_manager.h"

namespace bassline {

void RegisterStations(ComponentRegistry& registry) {
    registry.Add<BeverageItem>("BeverageItem");
    registry.Add<Bartender>("Bartender");
}

}  // namespace bassline
