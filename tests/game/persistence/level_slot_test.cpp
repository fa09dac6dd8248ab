// The game names the kept-fields slot after the level being played (SceneSystem).
#include <gtest/gtest.h>

#include "engine/platform/preference_store.h"
#include "engine/scene/scene_manager.h"
#include "game/frame/event_manager.h"
#include "game/frame/preference_manager.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

TEST(LevelSlot, LevelScenesAreKeptPerLevelPlayed) {
    test::TestEngine engine;
    PlayerPrefs::SetInt("CurrentLevel", 3);
    engine->scenes().LoadNow(1);  // the loading scene loads the stored level
    EXPECT_EQ(engine->scenes().currentSlot(), "loading");
    engine.StepSeconds(1.0f);
    ASSERT_EQ(SceneManager::activeSceneIndex(), 2);  // level 3 of two level scenes: the first
    EXPECT_EQ(engine->scenes().currentSlot(), "level-3");

    // The next level: the win button raises the stored level and ends the scene.
    PreferenceManager::instance->SetCurrentLevel(4);
    EventManager::SceneEndEvent();
    engine.Step();
    ASSERT_EQ(SceneManager::activeSceneIndex(), 3);
    EXPECT_EQ(engine->scenes().currentSlot(), "level-4");

    // A restart of the level: the same slot again.
    EventManager::SceneEndEvent();
    engine.Step();
    EXPECT_EQ(engine->scenes().currentSlot(), "level-4");
}

}  // namespace
}  // namespace bassline
