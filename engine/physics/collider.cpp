#include "engine/physics/collider.h"

#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace bassline {

Collider::~Collider() {
    if (system_) system_->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr; }

void Collider::OnEnable() {
    if (auto* system = EngineCore::GetSystem<PhysicsSystem>()) system->Add(*this);
}

void Collider::OnDisable() {
    if (system_) system_->Remove(*this);
}

}  // namespace bassline
