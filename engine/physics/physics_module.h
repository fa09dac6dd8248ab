#pragma once

namespace bassline {
class EngineCore;
// The physics layer: its system and the content types SphereCollider, BoxCollider,
// CapsuleCollider, Rigidbody and PositionConstraint.
void AddPhysics(EngineCore& engine);
}  // namespace bassline
