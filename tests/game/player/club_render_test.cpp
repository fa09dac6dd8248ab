// One frame of the club drawn off-screen, read back and checked pixel by pixel.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/scene.h"
#include "engine/render/frame/renderer.h"
#include "engine/render/camera.h"
#include "engine/platform/gl_context.h"
#include "engine/scene/scene_manager.h"
#include "game/player/joystick_movement.h"
#include "game/ui/guide.h"
#include "game/ui/ui_manager.h"
#include "support/injected_pointer.h"
#include "support/game/offscreen_club.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

using test::Rgb;

class ClubRender : public test::OffscreenClub {
protected:
    void SetUp() override {
        OffscreenClub::SetUp();
        if (HasFatalFailure()) return;
        // The club as drawn, without the guide's hint card over the door.
        if (Guide* guide = Scene::FindObjectOfType<Guide>()) guide->SetEnabled(false);
        if (UIManager* display = UIManager::instance.get()) display->ShowHint("", Vector3(0), Vector3(0));
        engine->Step(30);
    }
};

TEST_F(ClubRender, FloorStationsPlayerAndTheHeldJoystickShow) {
    Scene& scene = SceneManager::GetActiveScene();
    const Vector3 player = scene.FindByPath("Player")->transform()->position();

    // The dark club floor beside the player: not the background, and dark.
    const Rgb floor = PixelOf(player + Vector3(2.5f, 0, 1.5f));
    EXPECT_LT(floor.r + floor.g + floor.b, 150);
    EXPECT_GT(floor.b, 10);
    // The ticket booth's teal desk.
    const Rgb booth = PixelOf(scene.FindByPath("Club/TicketBooth/Desk")->transform()->position() + Vector3(0, 0.5f, -0.5f));
    EXPECT_GT(booth.g, booth.r + 60);
    EXPECT_GT(booth.b, booth.r + 40);
    // The player's yellow body.
    const Rgb body = PixelOf(player + Vector3(0, 1.0f, 0));
    EXPECT_GT(body.r, 150);
    EXPECT_GT(body.g, 120);
    EXPECT_LT(body.b, 90);

    // No ring before a press; a white ring around the finger while it is held.
    const Vector2 press{540, 1150};  // over the dark floor ahead of the player
    JoystickMovement* joystick = JoystickMovement::Instance.get();
    ASSERT_NE(joystick, nullptr);
    const Vector2 onRing = press + Vector2(joystick->joystickRadius - 7, 0);
    const Rgb before = PixelAt(onRing);
    test::InjectedPointer pointer;
    pointer.Down(press);
    engine->Step();
    const Rgb ring = PixelAt(onRing);
    EXPECT_GT(ring.r + ring.g + ring.b, before.r + before.g + before.b + 300);
    const Rgb knob = PixelAt(press);
    EXPECT_GT(knob.r, 200);
    EXPECT_LT(knob.g, 120);
    pointer.Up();
    engine->Step();
    const Rgb after = PixelAt(onRing);
    EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b + 30);
    EXPECT_GT(renderer->stats().drawCalls, 5);
}

TEST_F(ClubRender, AScreenshotIsAPngOfTheFrame) {
    test::ScratchDir dir;
    ASSERT_TRUE(renderer->SaveScreenshot(dir / "shot.png"));
    std::ifstream in(dir / "shot.png", std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

}  // namespace
}  // namespace bassline
