/*
 * Connects four station behaviours to the component registry, each under a fixed string. The
 * string is given separately from the C++ type, so renaming a class leaves its registered name as
 * it was until the string changes too.
 */
#include "game/stations/register_stations.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/content/component_registry.h"
#include "engine/fx/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/carry/beverage_item.h"
#include "game/player/player_movement.h"
#include "game/stations/bartender.h"
#include "game/stations/dj_set.h"
#include "game/stations/ticket_master.h"
#include "game/stations/trash_can.h"

namespace bassline {

void RegisterStations(ComponentRegistry& registry) {
    registry.Add<Bartender>("Bartender");
    registry.Add<TicketMaster>("TicketMaster");
    registry.Add<DJSet>("DJSet");
    registry.Add<TrashCan>("TrashCan");
}

}  // namespace bassline
