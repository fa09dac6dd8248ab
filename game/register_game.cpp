/*
 * Sets up a new engine for the game in one pass: the event hub is emptied first, then each
 * subsystem adds its types to the engine's single component registry, from events and pools up to
 * the autoplay layer. A listener added to the hub before this call is dropped, so whatever listens
 * from outside has to be added afterwards, as AddBalanceReport is.
 */
#include "game/register_game.h"

#include "engine/runtime/engine.h"
#include "game/autoplay/register_autoplay.h"
#include "game/carry/register_carry.h"
#include "game/customers/register_customers.h"
#include "game/debug/register_debug.h"
#include "game/economy/register_economy.h"
#include "game/events/event_manager.h"
#include "game/events/register_events.h"
#include "game/flow/register_flow.h"
#include "game/growth/register_growth.h"
#include "game/persistence/register_persistence.h"
#include "game/player/register_player.h"
#include "game/pools/register_pools.h"
#include "game/report/register_report.h"
#include "game/services/register_services.h"
#include "game/sound/register_sound.h"
#include "game/staff/register_staff.h"
#include "game/stations/register_stations.h"
#include "game/ui/register_ui.h"

namespace bassline {

// Lowest layer first.
void RegisterGame(Engine& engine) {
    EventManager::ClearAll();  // the hub outlives engines; a new run starts with no listeners
    // Taken by reference, so the calls below all fill this engine's own registry.
    ComponentRegistry& registry = engine.registry();
    RegisterEvents(registry);
    RegisterPools(registry);
    RegisterFlow(registry);
    RegisterPersistence(registry);
    RegisterCarry(registry);
    RegisterPlayer(registry);
    RegisterEconomy(registry);
    RegisterStations(registry);
    RegisterCustomers(registry);
    RegisterStaff(registry);
    RegisterGrowth(registry);
    RegisterSound(registry);
    RegisterUi(registry);
    RegisterServices(registry);
    RegisterReport(registry);
    RegisterDebug(registry);
    RegisterAutoplay(registry);
}

}  // namespace bassline
