// The game names the kept-fields slot after the level being played (SceneSystem).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/file_io.h"
#include "engine/store/kept_fields_store.h"
#include "engine/store/preference_store.h"
#include "engine/scene/scene_manager.h"
#include "game/economy/money_manager.h"
#include "game/events/event_manager.h"
#include "game/flow/preference_manager.h"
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

// Levels only go up: once level N starts, what was kept for the levels before it can never be
// read again and leaves the file, which so stays the size of one level however many are played.
// A level ahead of the one played (kept before a preference was lost) stays.
TEST(LevelSlot, PassedLevelsLeaveTheKeptFieldsFile) {
    test::TestEngine engine;
    PlayerPrefs::SetInt("CurrentLevel", 1);
    engine->scenes().LoadNow(1);
    engine.StepSeconds(1.0f);
    ASSERT_EQ(engine->scenes().currentSlot(), "level-1");
    auto slots = [&] {
        engine->GetSystem<KeptFieldsStore>()->Flush();
        const auto store = nlohmann::json::parse(*ReadWholeFile(engine.dataDir() / KeptFieldsStore::FileName));
        std::vector<std::string> names;
        for (const auto& [name, objects] : store["slots"].items()) names.push_back(name);
        return names;
    };
    for (int level = 1; level <= 4; ++level) {
        MoneyManager::instance->SetMoneyAmount(MoneyManager::instance->MoneyAmount() + 10);
        engine.Step(2);
        if (level == 2) {
            EXPECT_EQ(slots(), (std::vector<std::string>{"*", "level-2"})) << "level 1 went when level 2 started";
            // As if kept by an earlier install that had reached level 9 (the game closed: quitting
            // writes the file).
            engine.Restart([&] {
                auto store = nlohmann::json::parse(*ReadWholeFile(engine.dataDir() / KeptFieldsStore::FileName));
                store["slots"]["level-9"] = store["slots"]["level-2"];
                ASSERT_TRUE(WriteFileAtomic(engine.dataDir() / KeptFieldsStore::FileName, store.dump()));
            });
            engine->scenes().LoadNow(1);
            engine.StepSeconds(1.0f);
            ASSERT_EQ(engine->scenes().currentSlot(), "level-2");
        }
        PreferenceManager::instance->SetCurrentLevel(level + 1);
        EventManager::SceneEndEvent();
        engine.Step(2);
        ASSERT_EQ(engine->scenes().currentSlot(), "level-" + std::to_string(level + 1));
    }
    MoneyManager::instance->SetMoneyAmount(MoneyManager::instance->MoneyAmount() + 10);
    engine.Step(2);
    EXPECT_EQ(slots(), (std::vector<std::string>{"*", "level-5", "level-9"}));
    // A restart of the level keeps its own.
    const int32_t balance = MoneyManager::instance->MoneyAmount();
    EventManager::SceneEndEvent();
    engine.Step(2);
    EXPECT_EQ(MoneyManager::instance->MoneyAmount(), balance);
    EXPECT_EQ(slots(), (std::vector<std::string>{"*", "level-5", "level-9"}));
}

}  // namespace
}  // namespace bassline
