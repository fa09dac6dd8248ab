/*
 * Checks how cameras turn world points into screen points and back, which camera counts as the
 * main one, and how a screen point is carried onto the plane of a UI rectangle. Screen points are
 * in pixels with y growing upwards, and their z is the distance ahead of the camera. Each test
 * builds its own TestEngine before it makes objects, and the expected numbers follow from a screen
 * of 1080 by 1920 unless a test sets another size.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "support/test_engine.h"

namespace bassline::test {
namespace {

Camera* MakeCamera(Vector3 position, Vector3 euler, int priority = 0) {
    GameObject* object = GameObject::Create("Camera");
    object->transform()->SetPosition(position);
    object->transform()->SetEulerAngles(euler);
    auto* camera = object->AddComponent<Camera>();
    camera->priority = priority;
    return camera;
}

// Compares component by component; a tolerance of 0 demands exact equality.
void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraProjection, LookingAlongPlusZPlusXIsOnTheRightAndPlusYAtTheTop) {
    TestEngine engine;
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    const Vector3 centre = camera->WorldToScreenPoint({0, 0, 5});
    ExpectNear(centre, {540, 960, 5}, 1e-3f);
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 5}).x, 540);
    EXPECT_GT(camera->WorldToScreenPoint({0, 1, 5}).y, 960);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}).z, 0) << "behind the camera";

    // The top edge of the screen is half the vertical field of view up.
    const float top = 5 * std::tan(glm::radians(30.0f));
    // Five units ahead, half the visible height is 5 * tan(30°), about 2.89, so a point that far
    // up must land on the top edge, 1920.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, top, 5}).y, 1920, 1e-2f);

    // Turned to heading 90 it looks along +x, and -z is on its right.
    camera->transform()->SetEulerAngles({0, 90, 0});
    ExpectNear(camera->WorldToScreenPoint({5, 0, 0}), {540, 960, 5}, 1e-3f);
    EXPECT_GT(camera->WorldToScreenPoint({5, 0, -1}).x, 540);
}

TEST(CameraProjection, ScreenPointsRoundTripThroughRaysAndDepths) {
    struct Case {
        Vector3 position, euler;
        int width, height;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 1080, 1920},
        {{0, 12, -9}, {50, 0, 0}, 1080, 1920},   // a club camera looking down at the floor
        {{4, 3, 2}, {20, 135, 5}, 720, 1600},
    };
    const Vector2 points[] = {{540, 960}, {0, 0}, {1080, 1920}, {100, 1700}, {900, 300}};
    for (const Case& c : cases) {
        TestEngine engine;
        Screen::SetSize(c.width, c.height);
        Camera* camera = MakeCamera(c.position, c.euler);
        for (Vector2 p : points) {
            // The points are written for 1080 by 1920 and scaled to the case's screen: at 720 by
            // 1600 the centre (540, 960) becomes (360, 800). p is a copy, so the scaling does not
            // carry over to the next case.
            p *= Vector2(c.width / 1080.0f, c.height / 1920.0f);
            SCOPED_TRACE(testing::Message() << "screen point " << p.x << ", " << p.y);
            const Ray ray = camera->ScreenPointToRay(p);
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
            // A ray pointing backwards lies on the same line, so the direction is checked
            // separately.
            EXPECT_GT(glm::dot(ray.direction, camera->transform()->forward()), 0);
            // The 20 is a length along the ray, not a depth, so just x and y are compared.
            const Vector3 back = camera->WorldToScreenPoint(ray.GetPoint(20));
            EXPECT_NEAR(back.x, p.x, 0.05f);
            EXPECT_NEAR(back.y, p.y, 0.05f);
            // Here 7 is the depth ahead of the camera, so z has to come back as well.
            const Vector3 world = camera->ScreenToWorldPoint({p.x, p.y, 7});
            ExpectNear(camera->WorldToScreenPoint(world), {p.x, p.y, 7}, 0.05f);
        }
    }
}

TEST(CameraMain, TheEnabledCameraWithTheHighestPriority) {
    TestEngine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* low = MakeCamera({0, 0, 0}, {0, 0, 0}, 1);
    Camera* high = MakeCamera({0, 0, 0}, {0, 0, 0}, 5);
    Camera* tie = MakeCamera({0, 0, 0}, {0, 0, 0}, 5);
    EXPECT_EQ(Camera::main(), high) << "the first enabled among equals";
    // A disabled component and, below, an inactive object must both drop out of the choice.
    high->SetEnabled(false);
    EXPECT_EQ(Camera::main(), tie);
    tie->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), low);
    Destroy(low->gameObject());
    // The question is asked a frame after Destroy, so the test does not require the camera to be
    // gone within the call itself.
    engine.Step();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(ScreenPointToWorldPointInRectangle, FindsThePointOnTheRectanglesPlane) {
    TestEngine engine;
    Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    GameObject* object = RectTransform::CreateObject("Sign");
    auto* rect = static_cast<RectTransform*>(object->transform());
    rect->SetPosition({0, 0, 5});

    // A value that no successful call here produces, so an output left unwritten would be noticed.
    Vector3 world(9, 9, 9);
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, {540, 960}, camera, world));
    ExpectNear(world, {0, 0, 5}, 1e-4f);
    // The right edge of the screen, 15 units ahead.
    const float halfWidth = 15 * std::tan(glm::radians(30.0f)) * 1080.0f / 1920.0f;
    // The plane is 15 units from the camera at z -10. Half the height there is 15 * tan(30°),
    // about 8.66, and the width ratio 1080 / 1920 brings it down to about 4.87.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, {1080, 960}, camera, world));
    ExpectNear(world, {halfWidth, 0, 5}, 1e-3f);

    // Without a camera (a screen canvas) the point lies straight behind the screen point.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, {300, 400}, nullptr, world));
    ExpectNear(world, {300, 400, 5}, 1e-4f);

    world = Vector3(9, 9, 9);
    rect->SetPosition({0, 0, -20});  // behind the camera
    EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, {540, 960}, camera, world));
    rect->SetPosition({0, 0, 5});
    // Turned by 90 degrees, the rectangle's plane contains the central ray, so there is no single
    // point where they meet.
    rect->SetEulerAngles({0, 90, 0});  // edge-on
    EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, {540, 960}, camera, world));
    // Both refused calls must leave the caller's value exactly as it was.
    ExpectNear(world, {9, 9, 9}, 0) ;
}

}  // namespace
}  // namespace bassline::test
