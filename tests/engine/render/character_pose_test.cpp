#include "engine/render/character_pose.h"

#include <gtest/gtest.h>

namespace bassline {
namespace {

float Height(const Matrix4& m) { return (m * Vector4(0, 0, 0, 1)).y; }

TEST(CharacterPose, EachStateMovesTheBodyItsOwnWay) {
    EXPECT_EQ(CharacterPose("SomethingElse", 1.3f), Matrix4(1));
    EXPECT_EQ(CharacterPose("WorkerIdle", 0), Matrix4(1));
    EXPECT_LT(Height(CharacterPose("WorkerSit", 0.5f)), -0.3f);
    EXPECT_LT(Height(CharacterPose("WorkerAngrySit", 0.5f)), -0.3f);
    // A walk rises and falls within a step and is back down on the beat.
    float highest = 0;
    for (float t = 0; t < 1.0f; t += 0.05f) highest = std::max(highest, Height(CharacterPose("WorkerWalk", t)));
    EXPECT_GT(highest, 0.05f);
    EXPECT_NEAR(Height(CharacterPose("StackWalk", 0.5f)), 0.0f, 1e-5f);
    EXPECT_GT(Height(CharacterPose("WorkerDance", 0.25f)), 0.1f);
    // Vomiting bends forward: the head (up) leans towards +z.
    EXPECT_GT((CharacterPose("Vomit", 0) * Vector4(0, 1, 0, 0)).z, 0.3f);
}

}  // namespace
}  // namespace bassline
