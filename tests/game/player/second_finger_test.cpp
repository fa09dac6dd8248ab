// Two fingers on the club: the first walks the player with the joystick; a second finger never
// moves the joystick nor stops the walk, but its tap on a HUD button presses the button.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/player/joystick_movement.h"
#include "game/player/player_movement.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

void Finger(InputEvent::Kind kind, Vector2 at, int finger) { Input::Queue({kind, at, {}, finger}); }

Vector2 CentreOf(const char* path) {
    const GameObject* object = SceneManager::GetActiveScene().FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    const Rect r = static_cast<const RectTransform*>(object->transform())->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

TEST(SecondFinger, NeverMovesTheJoystickButItsTapPressesAHudButton) {
    test::TestEngine engine;
    engine.LoadFile("scenes/club.json");
    engine.Step(2);
    const JoystickMovement& stick = *JoystickMovement::Instance;
    const PlayerMovement& player = *Scene::FindObjectOfType<PlayerMovement>();
    constexpr const char* kSettings = "GameCanvas/InGameCanvas/NonRestrictedInGameCanvas/Buttons/SettingsTab/SettingsButton";
    constexpr const char* kPanel = "GameCanvas/InGameCanvas/NonRestrictedInGameCanvas/Buttons/SettingsTab/Panel";
    const GameObject* panel = SceneManager::GetActiveScene().FindByPath(kPanel);
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->activeSelf());
    int clicks = 0;
    SceneManager::GetActiveScene().FindByPath(kSettings)->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    // The first finger walks up the screen.
    const Vector2 press{540, 500};
    Finger(InputEvent::Kind::Down, press, 1);
    engine.Step();
    Finger(InputEvent::Kind::Move, press + Vector2(0, 150), 1);
    engine.Step(10);
    const Vector2 walking = stick.joystickVector;
    ASSERT_GT(glm::length(walking), 0.5f);
    const Vector3 from = player.transform()->position();

    // A second finger drags across the screen: the joystick stays the first finger's.
    Finger(InputEvent::Kind::Down, {900, 300}, 2);
    engine.Step();
    Finger(InputEvent::Kind::Move, {200, 900}, 2);
    engine.Step(5);
    EXPECT_EQ(stick.joystickVector, walking);
    Finger(InputEvent::Kind::Up, {200, 900}, 2);
    engine.Step();
    EXPECT_EQ(clicks, 0) << "a drag that ends off every button presses none";

    // Its tap on the settings button presses it; the walk goes on.
    const Vector2 settings = CentreOf(kSettings);
    Finger(InputEvent::Kind::Down, settings, 2);
    engine.Step();
    Finger(InputEvent::Kind::Up, settings, 2);
    engine.Step(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(panel->activeSelf()) << "the settings panel opened";
    EXPECT_EQ(stick.joystickVector, walking);
    Finger(InputEvent::Kind::Move, press + Vector2(0, 151), 1);
    engine.Step(30);
    EXPECT_GT(glm::length(player.transform()->position() - from), 0.5f) << "the first finger still walks";
}

}  // namespace
}  // namespace bassline
