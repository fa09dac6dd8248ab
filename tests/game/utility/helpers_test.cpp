/*
 * Checks how a canvas element's position becomes a world position, first with no camera and then
 * through a perspective camera looking at the plane z = 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/utility/helpers.h"
#include "support/test_engine.h"

namespace bassline::test {
namespace {

// Builds a new canvas on each call and places the marker by position in pixels, so an engine has
// to exist first.
RectTransform* ScreenElementAt(Vector2 pixels) {
    GameObject* canvas = RectTransform::CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* rect = static_cast<RectTransform*>(RectTransform::CreateObject("Marker", canvas->transform())->transform());
    rect->SetPosition(Vector3(pixels, 0));
    return rect;
}

TEST(Helpers, CanvasElementPositionWithoutACameraIsItsScreenPoint) {
    TestEngine engine;
    const Vector2 world = Helpers::GetWorldPositionOfCanvasElement(*ScreenElementAt({300, 700}));
    EXPECT_FLOAT_EQ(world.x, 300);
    EXPECT_FLOAT_EQ(world.y, 700);
}

TEST(Helpers, CanvasElementPositionIsSeenThroughTheMainCamera) {
    TestEngine engine;
    GameObject* eye = GameObject::Create("Eye");
    eye->transform()->SetPosition({0, 0, -10});
    eye->AddComponent<Camera>();
    // The screen canvas lies in the plane z = 0, ten units in front of the camera.
    const Vector2 centre = Helpers::GetWorldPositionOfCanvasElement(*ScreenElementAt({540, 960}));
    EXPECT_NEAR(centre.x, 0, 1e-4f);
    EXPECT_NEAR(centre.y, 0, 1e-4f);
    const Vector2 rightEdge = Helpers::GetWorldPositionOfCanvasElement(*ScreenElementAt({1080, 1920}));
    // Half the visible height at distance 10 under a 60 degree vertical field: 10 * tan(30°) =
    // 5.77. The portrait aspect scales it to 5.77 * 1080 / 1920 = 3.25 across.
    const float halfHeight = 10 * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(rightEdge.x, halfHeight * 1080 / 1920, 1e-3f);
    EXPECT_NEAR(rightEdge.y, halfHeight, 1e-3f);
}

}  // namespace
}  // namespace bassline::test
