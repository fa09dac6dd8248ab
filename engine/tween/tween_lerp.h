#pragma once
// Interpolation of tweened values. The a·(1−e) + b·e form gives a at 0 and b at 1 exactly.
#include <cmath>
#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace bassline {

inline float TweenLerp(float a, float b, float e) { return a * (1 - e) + b * e; }
inline Vector2 TweenLerp(const Vector2& a, const Vector2& b, float e) { return a * (1 - e) + b * e; }
inline Vector3 TweenLerp(const Vector3& a, const Vector3& b, float e) { return a * (1 - e) + b * e; }
inline Vector4 TweenLerp(const Vector4& a, const Vector4& b, float e) { return a * (1 - e) + b * e; }
inline Color TweenLerp(const Color& a, const Color& b, float e) {
    return {TweenLerp(a.r, b.r, e), TweenLerp(a.g, b.g, e), TweenLerp(a.b, b.b, e), TweenLerp(a.a, b.a, e)};
}
inline int32_t TweenLerp(int32_t a, int32_t b, float e) {
    return static_cast<int32_t>(std::lround(static_cast<double>(a) * (1 - e) + static_cast<double>(b) * e));
}
// The shorter way round; the end rotation exactly at 1.
inline Quaternion TweenLerp(const Quaternion& a, const Quaternion& b, float e) {
    if (e == 0) return a;
    if (e == 1) return b;
    return Slerp(a, b, e);
}

}  // namespace bassline
