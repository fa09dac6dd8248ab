/*
 * Deactivates the object whose collider enters the trigger, whatever it is.
 */
#include "game/debug/shape_shredder.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace bassline {

void ShapeShredder::OnTriggerEnter(Collider& other) { other.gameObject()->SetActive(false); }

}  // namespace bassline
