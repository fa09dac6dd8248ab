#include "game/register_game.h"

#include "engine/platform/engine.h"
#include "game/debug/register_debug.h"
#include "game/frame/event_manager.h"
#include "game/frame/register_frame.h"
#include "game/persistence/register_persistence.h"
#include "game/player/register_player.h"
#include "game/customers/register_customers.h"
#include "game/services/register_services.h"
#include "game/economy/register_economy.h"
#include "game/staff/register_staff.h"
#include "game/stations/register_stations.h"
#include "game/ui/register_ui.h"

namespace bassline {

void RegisterGame(Engine& engine) {
    EventManager::ClearAll();  // the hub outlives engines; a new run starts with no listeners
    RegisterFrame(engine.registry());
    RegisterPersistence(engine.registry());
    RegisterPlayer(engine.registry());
    RegisterServices(engine.registry());
    RegisterDebug(engine.registry());
    RegisterStaff(engine.registry());
    RegisterStations(engine.registry());
    RegisterCustomers(engine.registry());
    RegisterEconomy(engine.registry());
    RegisterUi(engine.registry());
}

}  // namespace bassline
