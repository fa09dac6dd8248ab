// The target indicator: its edge position for points off the canvas, and in the club, the marker
// on the DJ booth while it is on screen and on the canvas edge towards it while it is not.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/player/camera_follow.h"
#include "game/ui/target_indicator.h"
#include "game/ui/guide.h"
#include "game/ui/ui_manager.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// The reference screen (1080 x 1920) gives a canvas of scale 1: canvas units are pixels.
TEST(TargetIndicatorEdge, PointsOffTheCanvasLandOnTheInsetEdgeOnTheirRay) {
    test::TestEngine engine;
    GameObject* canvasObject = RectTransform::CreateObject("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    GameObject* marker = RectTransform::CreateObject("Indicator", canvasObject->transform());
    TargetIndicator* indicator = marker->AddComponent<TargetIndicator>();
    indicator->InitialiseTargetIndicator(nullptr, nullptr, canvas);
    engine.Step();
    const float o = indicator->OutOfSightOffset;
    ASSERT_FLOAT_EQ(canvas->rectTransform()->rect().width, 1080);

    struct Case {
        const char* what;
        Vector3 screen, expected;
    };
    const float topX = 540 + (960 - o) * 100.0f / 1460.0f;  // the same proportion as the target
    for (const Case& c : {
             Case{"above the top, slightly right", {640, 2420, 5}, {topX, 1920 - o, 0}},
             Case{"left at mid-height", {-300, 960, 5}, {o, 960, 0}},
             Case{"right, a little low", {1580, 860, 5}, {1080 - o, 960 - (540 - o) * 100.0f / 1040.0f, 0}},
             Case{"below the bottom, straight down", {540, -400, 5}, {540, o, 0}},
             Case{"the centre itself (behind the camera)", {540, 960, -5}, {540, 1920 - o, 0}},
         }) {
        const Vector3 at = indicator->OutOfRangeindicatorPositionB(c.screen);
        EXPECT_NEAR(at.x, c.expected.x, 0.01f) << c.what;
        EXPECT_NEAR(at.y, c.expected.y, 0.01f) << c.what;
        EXPECT_EQ(at.z, 0) << c.what;
    }
}

class ClubIndicator : public ::testing::Test {
protected:
    test::TestEngine engine;
    UIManager* ui = nullptr;
    TargetIndicator* indicator = nullptr;
    GameObject* target = nullptr;

    void SetUp() override {
        engine.LoadFile("scenes/club.json");
        engine.StepSeconds(0.5f);  // the booth's first check found it silent
        // Without the guide, which points the indicator at where it leads (the booth's hint
        // arrows, the jukebox for an empty-handed player): the display's own target alone.
        Guide* guide = Scene::FindObjectOfType<Guide>();
        ASSERT_TRUE(guide);
        guide->SetEnabled(false);
        ui = UIManager::instance.get();
        ASSERT_TRUE(ui);
        ui->PointIndicatorAt(nullptr);
        engine.Step();
        indicator = ui->targetIndicator.get();
        ASSERT_TRUE(indicator) << "the booth's target asked for the indicator";
        target = indicator->target.get();
        ASSERT_TRUE(target);
    }
    bool InShown() const { return indicator->InScreenTargetIndicator->gameObject()->activeSelf(); }
    bool OffShown() const { return indicator->OffScreenTargetIndicator->gameObject()->activeSelf(); }
    Vector3 Screen() const { return Camera::main()->WorldToScreenPoint(target->transform()->position()); }
};

TEST_F(ClubIndicator, ShownWhileSilentOnTheEdgeTowardsTheBoothThenOnItWhenInView) {
    EXPECT_TRUE(ui->isNoMusicShown());
    EXPECT_TRUE(indicator->gameObject()->activeInHierarchy());
    EXPECT_EQ(target->name, "IndicatorTarget");
    // The booth is right of the door, out of view at the start: the edge marker, on the right.
    const Vector3 booth = Screen();
    ASSERT_GT(booth.x, 1080) << "the booth starts off screen to the right";
    engine.StepSeconds(1.0f);
    EXPECT_TRUE(OffShown());
    EXPECT_FALSE(InShown());
    const Vector3 edge = indicator->transform()->position();
    EXPECT_NEAR(edge.x, 1080 - indicator->OutOfSightOffset, 1.0f);
    EXPECT_GT(edge.y, 0);
    EXPECT_LT(edge.y, 1920);

    // The camera over the booth: the marker switches in the same frame and glides onto it.
    GameObject* cam = Camera::main()->gameObject();
    cam->GetComponent<CameraFollow>()->SetEnabled(false);  // held over the booth
    cam->transform()->SetPosition(target->transform()->position() + Vector3(0, 14, -10));
    engine.Step();
    EXPECT_TRUE(InShown());
    EXPECT_FALSE(OffShown());
    engine.Step(20);  // a third of the gap a frame: a third of a second
    const Vector3 on = Screen();
    const Vector3 at = indicator->transform()->position();
    EXPECT_NEAR(at.x, on.x, 2.0f);
    EXPECT_NEAR(at.y, on.y, 2.0f);
}

// A target behind the camera and below it (the door behind a player at the bar) puts the edge
// marker at the bottom of the screen, on the target's side, not mirrored to the top.
TEST_F(ClubIndicator, ATargetBehindTheCameraIsMarkedOnItsOwnSide) {
    GameObject* cam = Camera::main()->gameObject();
    cam->GetComponent<CameraFollow>()->SetEnabled(false);
    const Vector3 eye = cam->transform()->position();
    target->transform()->SetPosition(eye + cam->transform()->rotation() * Vector3(-4, -2, -6));  // behind, left, below
    ASSERT_LT(Camera::main()->WorldToScreenPoint(target->transform()->position()).z, 0);
    engine.StepSeconds(1.0f);
    ASSERT_TRUE(OffShown());
    const Vector3 edge = indicator->transform()->position();
    EXPECT_LT(edge.y, 960) << "below the centre, where the target lies";
    EXPECT_LT(edge.x, 540) << "to the left, where the target lies";
}

TEST_F(ClubIndicator, HiddenWhileMusicPlays) {
    ui->EnableDisableNoMusic(false);
    EXPECT_FALSE(indicator->gameObject()->activeSelf());
    ui->EnableDisableNoMusic(true);
    EXPECT_TRUE(indicator->gameObject()->activeSelf());
}

}  // namespace
}  // namespace bassline
