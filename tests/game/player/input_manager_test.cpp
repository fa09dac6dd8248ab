// Lane steps by swipe: a mover that goes away mid-step does not lock out later swipes.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/player/input_manager.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

TEST(InputManagerSwipe, AMoverDestroyedMidStepLeavesLaterSwipesFree) {
    test::TestEngine engine;
    auto* input = GameObject::Create("Input")->AddComponent<InputManager>();
    GameObject* first = GameObject::Create("First");
    // The static flag is raised by hand in place of a gesture, and raised again before the second
    // call.
    InputManager::SwipeRight = true;
    input->SwipeToMoveInput(first->transform(), 3, 0.5f, 2, 2);
    EXPECT_TRUE(input->isMoving);
    // Five frames leave the step unfinished when its mover is destroyed; the three after that give
    // it time to notice and clear isMoving.
    engine.Step(5);
    Destroy(first);
    engine.Step(3);
    EXPECT_FALSE(input->isMoving) << "the step ended with its mover";

    GameObject* second = GameObject::Create("Second");
    InputManager::SwipeRight = true;
    input->SwipeToMoveInput(second->transform(), 3, 0.5f, 2, 2);
    // Forty frames must cover the whole step, so both the distance and the cleared flag can be
    // checked.
    engine.Step(40);
    EXPECT_GT(second->transform()->position().x, 2.5f) << "the second swipe steps its mover";
    EXPECT_FALSE(input->isMoving);
}

}  // namespace
}  // namespace bassline
