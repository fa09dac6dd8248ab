#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/scene/scene_manager.h"
#include "game/flow/scene_canvas_manager.h"
#include "support/injected_pointer.h"
#include "support/test_engine.h"

namespace bassline::test {
namespace {

void Tap(TestEngine& engine, Vector2 at) {
    InjectedPointer pointer;
    pointer.Down(at);
    engine.Step();
    pointer.Up();
    engine.Step(2);  // the click, then the scene change at the end of the frame
}

TEST(SceneCanvasManager, TheNextButtonStepsThroughTheBuildList) {
    TestEngine engine({.contentDir = FixtureContent("scene_canvas")});
    engine->scenes().LoadNow(0);
    engine.Step();
    Tap(engine, {980, 70});  // the button in the bottom-right corner
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);

    // The second scene's manager has no button: nothing is wired, nothing breaks.
    Tap(engine, {980, 70});
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
}

TEST(SceneCanvasManager, WithoutALoaderTheClickOnlyWarns) {
    TestEngine engine({.contentDir = FixtureContent("scene_canvas")});
    engine->scenes().LoadNow(2);
    engine.Step();
    Debug::Capture capture;
    Tap(engine, {540, 960});
    EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
    EXPECT_TRUE(capture.Contains("no TestSceneLoader", LogLevel::Warning));
}

}  // namespace
}  // namespace bassline::test
