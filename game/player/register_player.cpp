/*
 * Adds the player's movement, input, haptic and camera behaviours to the registry, each under a
 * string equal to its class name. The string is separate from the type, so renaming a class does
 * not change its key.
 */
#include "game/player/register_player.h"

#include "engine/content/component_registry.h"
#include "game/player/camera_follow.h"
#include "game/player/camera_manager.h"
#include "game/player/camera_view.h"
#include "game/player/haptic_manager.h"
#include "game/player/input_manager.h"
#include "game/player/joystick_movement.h"
#include "game/player/player_movement.h"

namespace bassline {

void RegisterPlayer(ComponentRegistry& registry) {
    registry.Add<JoystickMovement>("JoystickMovement");
    registry.Add<InputManager>("InputManager");
    registry.Add<PlayerMovement>("PlayerMovement");
    registry.Add<HapticManager>("HapticManager");
    registry.Add<CameraManager>("CameraManager");
    registry.Add<CameraFollow>("CameraFollow");
    registry.Add<CameraView>("CameraView");
}

}  // namespace bassline
