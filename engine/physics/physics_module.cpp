/*
 * Registers the physics system and its component types with an engine.
 */
#include "engine/physics/physics_module.h"

#include "engine/content/component_registry.h"
#include "engine/core/engine_core.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/position_constraint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace bassline {

void AddPhysics(EngineCore& engine) {
    engine.AddSystem<PhysicsSystem>();
    // Dereferenced unchecked, so the engine must already have its ComponentRegistry when this is
    // called.
    ComponentRegistry& registry = *engine.GetSystem<ComponentRegistry>();
    // Each string is the name its type is registered under, so renaming one affects whatever looks
    // the type up by that name.
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<Rigidbody>("Rigidbody");
    registry.Add<PositionConstraint>("PositionConstraint");
}

}  // namespace bassline
