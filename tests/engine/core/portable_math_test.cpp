// The float functions worked out in double, and glm's slerp and perspective rebuilt on them: the
// same results as the C library's and glm's own to a float's last bits, and the shorter way round.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/math.h"

namespace bassline {
namespace {

TEST(PortableMath, TheFunctionsAgreeWithTheLibrarysToTheLastBits) {
    for (float x = -0.999f; x < 1.0f; x += 0.0371f) {
        EXPECT_NEAR(Acos(x), std::acos(x), 1e-6f) << x;
        EXPECT_NEAR(Asin(x), std::asin(x), 5e-7f) << x;
        EXPECT_NEAR(Atan(x * 9), std::atan(x * 9), 5e-7f) << x;
        EXPECT_NEAR(Atan2(x, 0.3f - x), std::atan2(x, 0.3f - x), 1e-6f) << x;
        EXPECT_NEAR(Tan(x * 1.4f), std::tan(x * 1.4f), std::abs(std::tan(x * 1.4f)) * 3e-7f + 1e-7f) << x;
    }
}

TEST(PortableMath, SlerpAndPerspectiveAreGlmsOwn) {
    const Quaternion a = EulerDegrees(10, 20, 30);
    const struct {
        Quaternion b;
        float t;
    } cases[] = {
        {EulerDegrees(-40, 170, 5), 0.25f},  // far apart
        {EulerDegrees(10, 20.0001f, 30), 0.5f},  // nearly the same: the straight blend
        {-EulerDegrees(15, 25, 35), 0.7f},   // the other sign: still the shorter way
        {a, 1.0f},
    };
    for (const auto& c : cases) {
        const Quaternion ours = Slerp(a, c.b, c.t), glms = glm::slerp(a, c.b, c.t);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], glms[i], 1e-6f) << c.t;
    }
    const Matrix4 ours = Perspective(glm::radians(60.0f), 9.0f / 20.0f, 0.3f, 1000.0f);
    const Matrix4 glms = glm::perspective(glm::radians(60.0f), 9.0f / 20.0f, 0.3f, 1000.0f);
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) EXPECT_NEAR(ours[col][row], glms[col][row], 1e-5f) << col << "," << row;
}

}  // namespace
}  // namespace bassline
