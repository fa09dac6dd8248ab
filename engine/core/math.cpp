/*
 * Converts between quaternions and Euler angles in degrees, and builds look rotations from a
 * direction. ToEulerDegrees relies on the multiplication order used in EulerDegrees, so the two
 * must change together.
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
    // Within about 0.26 degrees of straight up or down, yaw and roll turn about the same axis and
    // cannot be told apart; the other branch sets roll to 0 and gives yaw the whole turn.
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vector3 d = glm::degrees(Vector3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        d[i] = std::fmod(d[i], 360.0f);
        if (d[i] < 0) d[i] += 360.0f;
        // Rounding noise such as -0.0001 has just become 359.9999; this snaps it to 0.
        if (d[i] >= 359.9995f) d[i] = 0;
    }
    return d;
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return IdentityRotation();
    const Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    // Forward parallel to up gives no right axis; looking along +y, this substitute yields +x.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, -1), f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: x, y, z axes of the rotated frame
    return glm::normalize(glm::quat_cast(m));
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

}  // namespace bassline
