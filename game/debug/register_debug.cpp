/*
 * Ties each debug component type to the text name under which the registry knows it. The name is a
 * separate string, so renaming a class does not change it.
 */
#include "game/debug/register_debug.h"

#include "engine/content/component_registry.h"
#include "game/debug/click_me.h"
#include "game/debug/debug_examples.h"
#include "game/debug/debug_keys.h"
#include "game/debug/event_result.h"
#include "game/debug/player_movement_examples.h"
#include "game/debug/shape_shredder.h"
#include "game/debug/spawner_example.h"
#include "game/debug/test_canvas.h"

namespace bassline {

// A new debug component needs its header included above and its own line here; the name should
// stay as it is once content refers to it.
void RegisterDebug(ComponentRegistry& registry) {
    registry.Add<TestCanvas>("TestCanvas");
    registry.Add<DebugExamples>("DebugExamples");
    registry.Add<ClickMe>("ClickMe");
    registry.Add<EventResult>("EventResult");
    registry.Add<DebugKeys>("DebugKeys");
    registry.Add<SpawnerExample>("SpawnerExample");
    registry.Add<ShapeShredder>("ShapeShredder");
    registry.Add<PlayerMovementHoldExample>("PlayerMovementHoldExample");
    registry.Add<PlayerMovementJoystickExample>("PlayerMovementJoystickExample");
    registry.Add<PlayerMovementSwipeExample>("PlayerMovementSwipeExample");
}

}  // namespace bassline
