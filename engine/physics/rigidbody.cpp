/*
 * Advances a body by its linear and angular velocity, and registers it with the PhysicsSystem
 * while it is enabled.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/engine_core.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_system.h"

namespace bassline {

Rigidbody::~Rigidbody() {
    if (system_) system_->Remove(*this);
}

void Rigidbody::OnEnable() {
    if (auto* system = EngineCore::GetSystem<PhysicsSystem>()) system->Add(*this);
}

void Rigidbody::OnDisable() {
    if (system_) system_->Remove(*this);
}

void Rigidbody::Integrate(float dt, const Vector3& gravity) {
    if (isKinematic || dt <= 0) return;
    // Velocity changes before position, so a body at rest already moves by -0.0981 in a first step
    // of 0.1 under -9.81.
    if (useGravity) velocity += gravity * dt;
    Transform* t = transform();
    t->SetPosition(t->position() + velocity * dt);
    const float speed = glm::length(angularVelocity);
    // The axis can only be normalised at non-zero speed; multiplying on the left turns about world
    // axes.
    if (speed > 0) t->SetRotation(glm::angleAxis(speed * dt, angularVelocity / speed) * t->rotation());
}

}  // namespace bassline
