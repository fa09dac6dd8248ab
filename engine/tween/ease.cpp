/*
 * Maps a tween's progress to an eased value. EaseValue clamps the input, answers the two end
 * points directly and then picks a formula; small helpers cover the power, bounce and flash
 * families. The functions keep no state, so the same input gives the same result. Between the ends
 * the back and elastic curves leave the range 0 to 1, so callers must accept values outside it.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bassline {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;       // overshoot of the back eases, about 10 %
// Each half of InOutBack covers half the distance, which halves its overshoot. The larger constant
// makes it about 20 % of a half, again about 10 % of the whole.
constexpr float kBackInOut = kBack * 1.525f;
constexpr int kFlashSegments = 3;       // up, down, up: an odd count ends at 1

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Each segment runs from 0 to 1 (rising) or 1 to 0 (falling) with `shape` applied within it.
template <class Shape>
float Flash(float t, Shape shape) {
    if (t >= 1) return 1;
    // With a linear shape, t = 0.4 gives 1.2: segment 1, falling, 0.2 of the way, so 0.8. t = 0.9
    // gives 2.7: segment 2, rising, so 0.7.
    const float scaled = t * kFlashSegments;
    const int segment = static_cast<int>(scaled);
    const float u = shape(scaled - static_cast<float>(segment));
    return segment % 2 == 0 ? u : 1 - u;
}

float InQuad(float t) { return t * t; }
float OutQuad(float t) { return t * (2 - t); }
float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

enum class Side { In, Out, InOut };

// Out is In turned about the middle, and InOut squeezes one of each into half the time and height,
// meeting at 0.5. With power 3, t = 0.25 gives 0.5³ / 2 = 0.0625 and t = 0.75 gives 0.9375.
float Power(float t, float power, Side side) {
    switch (side) {
        case Side::In: return std::pow(t, power);
        case Side::Out: return 1 - std::pow(1 - t, power);
        case Side::InOut: break;
    }
    return t < 0.5f ? std::pow(2 * t, power) / 2 : 1 - std::pow(2 * (1 - t), power) / 2;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // Also keeps the roots of the circular curves from getting a negative argument.
    t = std::clamp(t, 0.0f, 1.0f);
    // The end points are exact for every curve, whatever the rounding inside it.
    if (t == 0) return 0;
    if (t == 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return InQuad(t);
        case Ease::OutQuad: return OutQuad(t);
        case Ease::InOutQuad: return InOutQuad(t);
        case Ease::InCubic: return Power(t, 3, Side::In);
        case Ease::OutCubic: return Power(t, 3, Side::Out);
        case Ease::InOutCubic: return Power(t, 3, Side::InOut);
        case Ease::InQuart: return Power(t, 4, Side::In);
        case Ease::OutQuart: return Power(t, 4, Side::Out);
        case Ease::InOutQuart: return Power(t, 4, Side::InOut);
        case Ease::InQuint: return Power(t, 5, Side::In);
        case Ease::OutQuint: return Power(t, 5, Side::Out);
        case Ease::InOutQuint: return Power(t, 5, Side::InOut);
        // The formula gives 2^-10, about 0.001, at t = 0, which is why the end points are answered
        // above.
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1) / 2;
        // Dips below 0 first: t = 0.5 gives 0.25 * (1.3508 - 1.7016) = -0.088.
        case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            // `u` runs from -1 to 0, which mirrors InBack: t = 0.5 gives 1.088.
            const float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::InOutBack:
            return t < 0.5f ? (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                            : ((2 * t - 2) * (2 * t - 2) * ((kBackInOut + 1) * (2 * t - 2) + kBackInOut) + 2) / 2;
        case Ease::InElastic:
            // A sine of period 0.3 under a growing envelope. The shift of 10.75 puts the sine at
            // -1 when t = 1, so the curve arrives at 1.
            return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InOutElastic: {
            // The period is 4.5 / 20 = 0.225 of t. At t = 0.5 the sine is -1 and both branches
            // give 0.5, so they join without a jump.
            const float c = 2 * kPi / 4.5f;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        // Each half runs a full bounce at double speed: t = 0.25 gives (1 - OutBounce(0.5)) / 2 =
        // 0.117.
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::Flash: return Flash(t, [](float u) { return u; });
        case Ease::InFlash: return Flash(t, InQuad);
        case Ease::OutFlash: return Flash(t, OutQuad);
        case Ease::InOutFlash: return Flash(t, InOutQuad);
    }
    // A value without a case above behaves as linear.
    return t;
}

}  // namespace bassline
