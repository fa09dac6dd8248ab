/*
 * Converts between Euler angles, directions and quaternions, blends rotations and builds the
 * projection matrix, with no shared state. EulerDegrees and ToEulerDegrees must keep the same axis
 * order, since one undoes the other. Inverse and tangent functions go through the double-based
 * wrappers here, so a direct float call in their place could make platforms differ.
 */
#include "engine/core/math.h"

#include <cmath>

namespace bassline {

Quaternion EulerDegrees(const Vector3& degrees) {
    const Vector3 r = glm::radians(degrees);
    const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 ToEulerDegrees(const Quaternion& q) {
    // Decompose R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; R[1][2] (row 1, col 2) = -sin(x)
    const float sx = -m[2][1];
    float x, y, z;
    // Near a pitch of 90 degrees either way, cos(x) nears zero and both arguments of each Atan2
    // vanish with it. The limit 0.99999 is a pitch of about 89.74 degrees.
    if (std::abs(sx) < 0.99999f) {
        x = Asin(sx);
        y = Atan2(m[2][0], m[2][2]);
        z = Atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // Yaw and roll now turn about the same axis, so roll is fixed at 0 and yaw takes the whole
        // turn.
        y = Atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vector3 d = glm::degrees(Vector3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        d[i] = std::fmod(d[i], 360.0f);
        if (d[i] < 0) d[i] += 360.0f;
        // Rounding noise just below zero wraps to almost 360: -0.0003 becomes 359.9997 and then 0.
        if (d[i] >= 359.9995f) d[i] = 0;
    }
    return d;
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return IdentityRotation();
    const Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    // The cross product vanishes when up is parallel to f. For f = (0, 1, 0) this gives r = (1, 0,
    // 0).
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, -1), f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: x, y, z axes of the rotated frame
    return glm::normalize(glm::quat_cast(m));
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

float Acos(float x) { return static_cast<float>(std::acos(static_cast<double>(x))); }
float Asin(float x) { return static_cast<float>(std::asin(static_cast<double>(x))); }
float Atan(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }
float Atan2(float y, float x) { return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))); }
float Tan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion z = b;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0) {
        z = -b;
        cosTheta = -cosTheta;
    }
    // Here sin(angle) is close to zero, and the division below would blow up.
    if (cosTheta > 1 - glm::epsilon<float>())
        return Quaternion(glm::mix(a.w, z.w, t), glm::mix(a.x, z.x, t), glm::mix(a.y, z.y, t), glm::mix(a.z, z.z, t));
    const float angle = Acos(cosTheta);
    return (std::sin((1 - t) * angle) * a + std::sin(t * angle) * z) / std::sin(angle);
}

Matrix4 Perspective(float fieldOfViewRadians, float aspect, float near, float far) {
    const float tanHalf = Tan(fieldOfViewRadians / 2);
    Matrix4 m(0.0f);
    m[0][0] = 1 / (aspect * tanHalf);
    m[1][1] = 1 / tanHalf;
    m[2][2] = -(far + near) / (far - near);
    // Puts -z into w for the perspective divide; with near 1 and far 3, z = -1 lands on -1 and z =
    // -3 on 1.
    m[2][3] = -1;
    m[3][2] = -(2 * far * near) / (far - near);
    return m;
}

}  // namespace bassline
