#pragma once

namespace bassline {
class Engine;
// The physics layer: its system and the content types SphereCollider, BoxCollider,
// CapsuleCollider, Rigidbody and PositionConstraint.
void AddPhysics(Engine& engine);
}  // namespace bassline
