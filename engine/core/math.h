#pragma once
// Vector maths for the engine and the game: glm types under short names, and the
// degree-based Euler convention scenes use (yaw about y, then pitch about x, then roll about z).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace bassline {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Rotation from Euler angles in degrees: z first, then x, then y (as the designers' tools use).
Quaternion EulerDegrees(const Vector3& degrees);
inline Quaternion EulerDegrees(float x, float y, float z) { return EulerDegrees(Vector3(x, y, z)); }
// Inverse of EulerDegrees, each angle in [0, 360).
Vector3 ToEulerDegrees(const Quaternion& q);
// Rotation that looks along `forward` (+z of the rotated frame) with `up` as close to +y as allowed.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
inline Quaternion IdentityRotation() { return Quaternion(1, 0, 0, 0); }
float Distance(const Vector3& a, const Vector3& b);

// The inverse and tangent functions of floats, worked out in double and rounded: the C library's
// float versions are different code on arm64 and on x86-64 and part in their last bits, its
// double versions agree, so a seed plays the same game on both. sin, cos, exp, log and pow of
// floats already agree and are used as they are.
float Acos(float x);
float Asin(float x);
float Atan(float x);
float Atan2(float y, float x);
float Tan(float x);
// glm's spherical blend (the shorter way round, a straight blend when the two nearly agree),
// through the functions above.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// glm's perspective projection (GL's clip space), through Tan.
Matrix4 Perspective(float fieldOfViewRadians, float aspect, float near, float far);

}  // namespace bassline
