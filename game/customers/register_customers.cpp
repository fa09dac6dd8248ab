/*
 * Connects the customer code to the engine at start-up: it installs the lookup for the current
 * customer floor and registers the component types under fixed names, which must stay in step with
 * the content that uses them.
 */
#include "game/customers/register_customers.h"

#include "engine/content/component_registry.h"
#include "engine/fx/particle_system.h"
#include "game/customers/action_spot.h"
#include "game/customers/chair_position_setter.h"
#include "game/customers/customer_manager.h"
#include "game/customers/customer_state_manager.h"
#include "game/customers/order_bubble.h"
#include "game/customers/spot_manager.h"
#include "game/customers/vomit.h"
#include "game/stations/bartender.h"
#include "game/stations/ticket_master.h"

namespace bassline {

void RegisterCustomers(ComponentRegistry& registry) {
    // The manager is looked up on each call, so this can be set before one exists; until then the
    // result is null.
    CustomerFloor::current = []() -> CustomerFloor* { return CustomerManager::instance.get(); };
    registry.Add<CustomerStateManager>("CustomerStateManager");
    registry.Add<CustomerManager>("CustomerManager");
    registry.Add<SpotManager>("SpotManager");
    registry.Add<ActionSpot>("ActionSpot");
    registry.Add<ChairPositionSetter>("ChairPositionSetter");
    registry.Add<OrderBubble>("OrderBubble");
    registry.Add<Vomit>("Vomit");
}

}  // namespace bassline
