// The money left at a win goes on to the next level: the next-level button sets it aside and the
// next club's first frame adds it to its own starting money, once, however the game is closed
// and opened again on the way.
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/store/preference_store.h"
#include "engine/ui/button.h"
#include "game/economy/money_manager.h"
#include "game/events/event_manager.h"
#include "game/ui/ui_manager.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

constexpr int kClub = 2;
constexpr int kSecondClub = 3;
constexpr int32_t kSecondClubStart = 40;  // the second club's designed starting money

// Opens the game from its logo and steps until the level's club has had its first frames.
void OpenGame(test::TestEngine& engine, int club) {
    engine->scenes().LoadNow(0);
    ASSERT_TRUE(engine.StepUntil([club] { return SceneManager::activeSceneIndex() == club; }, 5).held);
    engine.Step(2);
    ASSERT_TRUE(MoneyManager::instance);
}

TEST(MoneyCarry, TheMoneyLeftAtAWinStartsTheNextClubOnTopOfItsOwn) {
    test::TestEngine engine;
    OpenGame(engine, kClub);
    MoneyManager::instance->SetMoneyAmount(3703);
    EventManager::WinEvent();
    engine.Step();
    UIManager::instance->nexLevelButton->Press();
    ASSERT_TRUE(engine.StepUntil([] { return SceneManager::activeSceneIndex() == kSecondClub; }, 2).held);
    engine.Step(2);
    EXPECT_EQ(MoneyManager::instance->moneyAmount, kSecondClubStart + 3703);
    EXPECT_EQ(MoneyManager::instance->carriedMoney, 0);
    EXPECT_EQ(MoneyManager::instance->carriedToLevel, 0);

    // Closed and opened again: the level's own kept balance, and nothing added a second time.
    engine.Restart();
    OpenGame(engine, kSecondClub);
    EXPECT_EQ(MoneyManager::instance->moneyAmount, kSecondClubStart + 3703);
}

// Closed after the money was set aside but before the level number moved on: the won level
// comes back without the money added to it, and the next level still gets it, once.
TEST(MoneyCarry, SetAsideForALevelStillToComeItWaitsForThatLevel) {
    test::TestEngine engine;
    OpenGame(engine, kClub);
    MoneyManager::instance->SetMoneyAmount(500);
    MoneyManager::instance->CarryTo(2);
    engine.Restart();
    OpenGame(engine, kClub);
    EXPECT_EQ(MoneyManager::instance->moneyAmount, 500) << "the won level is not paid twice";
    EXPECT_EQ(MoneyManager::instance->carriedToLevel, 2);

    PlayerPrefs::SetInt("CurrentLevel", 2);
    engine.Restart();
    OpenGame(engine, kSecondClub);
    EXPECT_EQ(MoneyManager::instance->moneyAmount, kSecondClubStart + 500);
    engine.Restart();
    OpenGame(engine, kSecondClub);
    EXPECT_EQ(MoneyManager::instance->moneyAmount, kSecondClubStart + 500);

    // A carry for a level passed since is dropped, not paid into a later one.
    MoneyManager::instance->CarryTo(2);
    PlayerPrefs::SetInt("CurrentLevel", 3);
    engine.Restart();
    OpenGame(engine, kClub);
    EXPECT_EQ(MoneyManager::instance->carriedToLevel, 0);
    EXPECT_EQ(MoneyManager::instance->moneyAmount, 20) << "level 3 opens the first club from its design";
}

}  // namespace
}  // namespace bassline
