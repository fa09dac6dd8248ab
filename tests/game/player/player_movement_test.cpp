// The player walked with the floating joystick through the real club scene and frame loop.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "game/events/event_manager.h"
#include "game/flow/zunn_utility.h"
#include "game/player/joystick_movement.h"
#include "game/player/player_movement.h"
#include "game/player/zunn_utility_input.h"
#include "support/injected_pointer.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Loads the club scene for each test and finds the player in it. The tests steer through the
// injected pointer, so a drag passes through the joystick and the player's movement as the frames
// run.
class PlayerInClub : public ::testing::Test {
protected:
    // Two frames run before the lookups. A failed ASSERT here keeps the test body from running, so
    // the tests use player, agent and animator without checking them for null.
    void SetUp() override {
        engine.LoadFile("scenes/club.json");
        engine.Step(2);
        player = Scene::FindObjectOfType<PlayerMovement>();
        ASSERT_NE(player, nullptr);
        agent = player->gameObject()->GetComponent<NavMeshAgent>();
        animator = player->gameObject()->GetComponentInChildren<Animator>();
        ASSERT_TRUE(agent && animator);
    }
    Vector3 Position() const { return player->transform()->position(); }
    // The floor direction a drag on the screen walks: the stick turns with the camera's heading.
    static Vector3 OnTheFloor(Vector2 drag) {
        // Dropping y leaves the flat part of each axis shorter than one when the camera is
        // pitched: looking down 55 degrees, forward keeps about 0.57 of its length. Each is
        // normalised again, or a diagonal drag would lean towards the screen's right. A camera
        // looking straight down has no flat forward and would give no usable direction.
        const Transform* eye = Camera::main()->transform();
        const Vector3 right = glm::normalize(Vector3(eye->right().x, 0, eye->right().z));
        const Vector3 ahead = glm::normalize(Vector3(eye->forward().x, 0, eye->forward().z));
        return glm::normalize(right * drag.x + ahead * drag.y);
    }
    // Presses at the centre-low part of the screen and drags `offset` pixels.
    void PressAndDrag(Vector2 offset) {
        // The press gets a frame of its own, so that the touch point is taken before the finger
        // leaves it. The pointer stays down afterwards; the caller releases it.
        pointer.Down(press);
        engine.Step();
        pointer.Move(press + offset);
        engine.Step();
    }
    // Holds the stick in `offset` for `seconds`, moving a pixel each frame as a finger does.
    void Hold(Vector2 offset, float seconds) {
        // The engine is stepped 60 times for each second asked, so 0.2 s is 12 frames and 4 s is
        // 240. A fraction of a frame is cut off.
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            // x alternates between the offset and one pixel beside it, which is too little to
            // change the heading noticeably against a drag of 200 pixels.
            pointer.Move(press + offset + Vector2(i % 2, 0));
            engine.Step();
        }
    }

    // Declared before the pointer, so the pointer is destroyed first, while the engine still
    // exists.
    test::TestEngine engine;
    test::InjectedPointer pointer;
    Vector2 press{540, 500};
    // These three belong to the loaded scene; the fixture only looks at them.
    PlayerMovement* player = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
};

// Follows one walk from standing to standing, checking the flag, the animation, the distance, the
// line and the facing.
TEST_F(PlayerInClub, DragUpWalksWhereTheCameraLooksAtTheAgentsSpeedThenStopsOnRelease) {
    EXPECT_EQ(animator->currentState(), "WorkerIdle");
    const Vector3 start = Position();
    const Vector3 ahead = OnTheFloor({0, 1});
    PressAndDrag({0, 200});
    EXPECT_TRUE(player->isMoving);
    EXPECT_EQ(animator->currentState(), "WorkerWalk");
    Hold({0, 200}, 1.0f);
    const Vector3 walked = Position() - start;
    // The walked path is split in two: its length along the expected heading, and the remainder,
    // which is sideways drift or a change of height.
    const float along = glm::dot(walked, ahead);
    // The bounds are loose because getting up to speed costs some distance, while the drag frame
    // before the hold adds a little: 61 frames at full speed make about 1.02 times the agent's
    // speed.
    EXPECT_GT(along, 0.8f * agent->speed()) << "about one second at the agent's speed";
    EXPECT_LT(along, 1.1f * agent->speed());
    EXPECT_LT(glm::length(walked - ahead * along), 0.3f) << "straight on";
    EXPECT_GT(glm::dot(player->transform()->forward(), ahead), 0.99f) << "faces the stick";

    pointer.Up();
    engine.Step();
    EXPECT_FALSE(player->isMoving);
    EXPECT_EQ(animator->currentState(), "WorkerIdle");
    // Measured one frame after the release, so the 0.3 allows for a short glide but not for a walk
    // that goes on.
    const Vector3 released = Position();
    engine.Step(60);
    EXPECT_LT(glm::length(Position() - released), 0.3f) << "stops where it was";
}

TEST_F(PlayerInClub, TurnsToFaceTheStickInEveryDirection) {
    struct Case {
        Vector2 drag;
        Vector3 facing;
    };
    // The expected facings are worked out from the camera before the first drag, not again after
    // each walk.
    for (Case c : {Case{{200, 0}, OnTheFloor({1, 0})}, Case{{-200, 0}, OnTheFloor({-1, 0})},
                   Case{{0, -200}, OnTheFloor({0, -1})}}) {
        PressAndDrag(c.drag);
        Hold(c.drag, 0.2f);
        // A dot product above 0.99 means within about 8 degrees, and the turn has to get there in
        // the 12 held frames.
        EXPECT_GT(glm::dot(player->transform()->forward(), c.facing), 0.99f);
        pointer.Up();
        // Two frames without a finger separate the cases, so the next press sets a new touch
        // point.
        engine.Step(2);
    }
}

TEST_F(PlayerInClub, AFingerHeldAtTheTouchPointStartsNoWalk) {
    pointer.Down(press);
    // Half a second of holding without movement: a press alone must leave the stick at exactly
    // zero, since the vector is compared without tolerance.
    engine.Step(30);
    EXPECT_FALSE(player->isMoving);
    EXPECT_EQ(animator->currentState(), "WorkerIdle");
    EXPECT_EQ(JoystickMovement::Instance->joystickVector, Vector2(0, 0));
    EXPECT_FALSE(JoystickMovement::Instance->IsMoving());
}

TEST_F(PlayerInClub, BackAtTheTouchPointStandsButKeepsWalkingAnimationUntilRelease) {
    PressAndDrag({0, 200});
    Hold({0, 200}, 0.3f);
    pointer.Move(press);
    // The player gets 20 frames to come to rest before the position is taken; over the next 30 it
    // may shift by less than 0.05.
    engine.Step(20);
    const Vector3 held = Position();
    engine.Step(30);
    EXPECT_LT(glm::length(Position() - held), 0.05f);
    EXPECT_EQ(animator->currentState(), "WorkerWalk");
    pointer.Up();
    engine.Step();
    EXPECT_EQ(animator->currentState(), "WorkerIdle");
}

// Each case warps the player close to an obstacle, pushes against it for four seconds and checks
// the coordinate that would give away a passage.
TEST_F(PlayerInClub, WallsCountersAndTheLockedLoungeStopThePlayer) {
    Scene& scene = SceneManager::GetActiveScene();
    struct Case {
        const char* what;
        Vector3 from;
        Vector2 drag;
        // The player must stay on this side of the plane `axis` = limit.
        int axis;
        // The axis is an index into the position, 0 for x and 2 for z, and the limit is a world
        // coordinate on it.
        float limit;
        // True if the player must end at a smaller coordinate than the limit, false if at a
        // greater one. The left wall is the one case of the second kind: from x = -9 the push goes
        // left, and x must stay above -13.
        bool below;
    };
    // The limits lie in front of the objects' own positions, on the side the player comes from, so
    // that stepping into an obstacle already fails.
    const float backWall = scene.FindByPath("Club/Walls/Back")->transform()->position().z - 0.2f;
    const Vector3 redBar = scene.FindByPath("Club/Bar/BarRed")->transform()->position();
    const Vector3 lounge = scene.FindByPath("Club/UnlockVipLounge/VipLounge")->transform()->position();
    const float loungeFront = lounge.z - 3.75f;
    const Case cases[] = {
        {"left wall", {-9, 0, -8}, {-200, 0}, 0, -13.0f, false},
        {"red counter", {redBar.x, 0, redBar.z - 3}, {0, 200}, 2, redBar.z - 0.6f, true},
        {"locked lounge", {lounge.x, 0, loungeFront - 2}, {0, 200}, 2, loungeFront, true},
        {"back wall beside the bar", {9, 0, backWall - 3}, {0, 200}, 2, backWall, true},
    };
    for (const Case& c : cases) {
        // Warping avoids walking from one obstacle to the next, where another one could be in the
        // way.
        agent->Warp(c.from);
        engine.Step(2);
        PressAndDrag(c.drag);
        // Long enough to cover the two to four units to the obstacle and then keep pushing.
        Hold(c.drag, 4.0f);
        const float reached = Position()[c.axis];
        if (c.below)
            EXPECT_LT(reached, c.limit) << c.what;
        else
            EXPECT_GT(reached, c.limit) << c.what;
        pointer.Up();
        engine.Step(2);
    }
}

TEST_F(PlayerInClub, DisabledInputFreezesSteeringAndHidesTheTray) {
    // The stack kind of animation brings the tray and the Stack clips into play.
    player->_playerAnimType = PlayerAnimType::stack;
    PressAndDrag({0, 200});
    Hold({0, 200}, 0.2f);
    ASSERT_TRUE(player->carryTray->activeSelf());
    EXPECT_EQ(animator->currentState(), "StackWalk");
    // No frame is stepped between the event and the checks, so the tray and the animation must
    // change within the event itself.
    EventManager::InputDisableEvent();
    EXPECT_FALSE(player->carryTray->activeSelf());
    EXPECT_EQ(animator->currentState(), "WorkerIdle");
    pointer.Up();
    // The first 30 frames let a step already under way run out; the next 30 are measured.
    engine.Step(30);
    const Vector3 frozen = Position();
    engine.Step(30);
    EXPECT_LT(glm::length(Position() - frozen), 0.25f) << "at most the last short step ahead";
    EventManager::InputEnabledEvent();
    // The finger was lifted in the meantime, so a new press is needed. The animation kind is not
    // set again: the tray and StackWalk come back because disabling the input left it as it was.
    PressAndDrag({0, 200});
    EXPECT_TRUE(player->carryTray->activeSelf());
    EXPECT_EQ(animator->currentState(), "StackWalk");
    player->AnimationCaster(static_cast<PlayerAnimType>(7));  // no such kind: nothing changes
    EXPECT_EQ(animator->currentState(), "StackWalk");
}

TEST(JoystickInput, DirectionFollowsTheCameraHeadingAndNeedsAJoystick) {
    test::TestEngine engine;
    Debug::Capture log;
    // No scene is loaded yet, so there is no joystick: the call must log an error and return zero
    // rather than fail.
    EXPECT_EQ(ZunnUtility::ZunnJoystickInput(nullptr, false), Vector2(0, 0));
    EXPECT_TRUE(log.Contains("Joystick is not assigned", LogLevel::Error));
    engine.LoadFile("scenes/club.json");
    engine.Step();
    // The stick and the camera are set directly and no frame is stepped afterwards, so neither is
    // updated from the pointer or the scene before it is read.
    JoystickMovement::Instance->joystickVector = {0, 1};
    Transform* cam = Scene::FindObjectOfType<Camera>()->transform();
    // The stick's up walks where the camera looks, whatever its pitch: (x, z) on the floor.
    struct Case {
        float pitch, yaw;
        Vector2 walk;
    };
    // For the stick's up the result is (sin yaw, cos yaw): 90 degrees gives (1, 0) and -10 degrees
    // gives (-0.173648, 0.984808). The pitch changes between cases to show that it has no
    // influence.
    for (Case c : {Case{55, 0, {0, 1}}, Case{55, 90, {1, 0}}, Case{40, -10, {-0.173648f, 0.984808f}}}) {
        cam->SetRotation(EulerDegrees(c.pitch, c.yaw, 0));
        const Vector2 d = ZunnUtility::ZunnJoystickInput(nullptr, false);
        EXPECT_NEAR(d.x, c.walk.x, 1e-4f) << c.yaw;
        EXPECT_NEAR(d.y, c.walk.y, 1e-4f) << c.yaw;
    }
}

TEST(JoystickKnob, StopsOnTheRingAndKeepsAUnitVector) {
    test::TestEngine engine;
    engine.LoadFile("scenes/club.json");
    engine.Step(2);
    JoystickMovement* joystick = JoystickMovement::Instance.get();
    ASSERT_GT(joystick->joystickRadius, 0.0f);
    test::InjectedPointer pointer;
    pointer.Down({540, 500});
    engine.Step();
    EXPECT_TRUE(joystick->outerJoystick->activeSelf());
    // Three radii to the right, so without a limit the vector would have length 3 and the knob
    // would sit far outside the ring.
    pointer.Move({540 + 3 * joystick->joystickRadius, 500});
    engine.Step();
    EXPECT_NEAR(glm::length(joystick->joystickVector), 1.0f, 1e-5f);
    const Vector3 knob = joystick->innerJoystick->transform()->position();
    // The knob's position is in screen pixels here: one radius from the press at x = 540, although
    // the finger is three away.
    EXPECT_NEAR(knob.x - 540, joystick->joystickRadius, 0.5f);
    pointer.Up();
    engine.Step();
    EXPECT_FALSE(joystick->outerJoystick->activeSelf());
    EXPECT_EQ(joystick->joystickVector, Vector2(0, 0));
}

}  // namespace
}  // namespace bassline
