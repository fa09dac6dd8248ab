// The display's canvases by scene, its buttons, its switches kept as preferences and its upgrade
// panels, on the game's own scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/content/content_error.h"
#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/haptics.h"
#include "engine/store/preference_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/debug/debug_keys.h"
#include "game/economy/money_manager.h"
#include "game/events/event_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/preference_manager.h"
#include "game/flow/scene_system.h"
#include "game/ui/target_indicator.h"
#include "game/ui/ui_manager.h"
#include "support/game/opened_club.h"
#include "support/injected_pointer.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Runs the display through the game's own scenes and checks which canvases, panels and buttons
// show, what the buttons store and which scene follows. Scenes are chosen by build index: 0 shows
// the logo, 1 the loading bar, and these two are the clubs that levels alternate between. Tests
// raise win or lose events, press buttons directly or through a pointer, then step frames so that
// the scene change can happen. Loading a scene replaces the display, so pointers into the old one
// must be fetched again from UIManager::instance.
constexpr int kClub = 2;
constexpr int kSecondClub = 3;

// A TestEngine is built anew for each test, so a preference or slot set in one test does not reach
// the next. The ui pointer is a plain one into the current scene: it is refreshed by Load, and
// goes stale when a button or event loads another scene.
class Hud : public ::testing::Test {
protected:
    test::TestEngine engine;

    void Load(int buildIndex) {
        engine->scenes().LoadNow(buildIndex);
        // Two frames let the scene's objects start before the display is looked up.
        engine.Step(2);
        ui = UIManager::instance.get();
        ASSERT_TRUE(ui) << "scene " << SceneManager::activeSceneIndex() << " " << Scene::FindObjectsOfType<UIManager>(true).size();
    }
    // Asks for visibility through all parents, so an active object in a closed panel counts as
    // hidden. A null reference counts as hidden too.
    static bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
    UIManager* ui = nullptr;
};

// A child of `object` by name, in the layout of a content file.
nlohmann::json& Child(nlohmann::json& object, const std::string& name) {
    // The result refers into the tree itself, so a change made through it changes the canvas. With
    // no match it throws, so a case whose panel was renamed ends in an error and does not quietly
    // test an unchanged canvas.
    for (nlohmann::json& child : object["children"])
        if (child["name"] == name) return child;
    throw std::invalid_argument("no child " + name);
}
nlohmann::json& At(nlohmann::json& root, const std::vector<std::string>& names) {
    // Walks down by pointer because assigning to a reference would overwrite the JSON it refers
    // to. An empty list of names gives back the root.
    nlohmann::json* at = &root;
    for (const std::string& name : names) at = &Child(*at, name);
    return *at;
}
nlohmann::json& ComponentOf(nlohmann::json& object, const std::string& type) {
    // Gives the first component of the type, again by reference, so that a case can null one of
    // its fields in place.
    for (nlohmann::json& component : object["components"])
        if (component["type"] == type) return component;
    throw std::invalid_argument("no component " + type);
}

// A copy of the shipped canvas, changed one way, in a scene of its own: a canvas the display or
// the welcome panel cannot work with is a content error naming the field and, for a panel found
// by position, the position and what stands there.
TEST(HudContent, ACanvasThatCannotWorkIsAContentError) {
    // A case edits the parsed canvas through `change`, and each text in `named` must then occur
    // somewhere in the error's message.
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        std::vector<std::string> named;  // empty: the scene loads
    };
    const std::vector<std::string> endGame = {"InGameCanvas", "RestrictedInGameCanvas", "EndGame"};
    const std::vector<std::string> buttons = {"InGameCanvas", "NonRestrictedInGameCanvas", "Buttons"};
    // Positions in the messages count children from the canvas down: [2][1][2][0] is the in-game
    // canvas, its restricted part, EndGame, then the first panel. Erasing row 4 of the settings
    // panel moves the later rows up, so the lookup meets a Label there; erasing the restricted
    // canvas's child 5 leaves places 0 to 4, so it meets nothing.
    const Case cases[] = {
        {"the canvas as shipped", [](nlohmann::json&) {}, {}},
        {"the win and lose panels swapped",
         [&](nlohmann::json& canvas) {
             auto& panels = At(canvas, endGame)["children"];
             // The swap keeps both panels whole and changes just their places, so the error has to
             // come from comparing the name with the position.
             std::swap(panels[0], panels[1]);
         },
         {"GameCanvas.json", "UIManager.gameCanvas", "[2][1][2][0] (winGameParent) should be 'WinGame'; found 'LoseGame'"}},
        {"the store button moved to the end of its row",
         [&](nlohmann::json& canvas) {
             auto& row = At(canvas, buttons)["children"];
             // Turns the row by one: a copy of the first button goes to the end, then the original
             // is erased. All buttons are still there, but the close button now stands at place 0.
             row.push_back(row[0]);
             row.erase(row.begin());
         },
         {"[2][0][1][0] (storeOpenButton) should be 'StoreOpenButton' with a Button; found 'StoreCloseButton'"}},
        {"the level number without its Text",
         [&](nlohmann::json& canvas) {
             auto& components = At(canvas, {"InGameCanvas", "RestrictedInGameCanvas", "LevelNumber", "Panel", "LevelNumberText"})["components"];
             // Only the Text goes; the object keeps its name and place. This reaches the message
             // for a right name without the component it needs.
             components.erase(std::remove_if(components.begin(), components.end(), [](const nlohmann::json& c) { return c["type"] == "Text"; }),
                              components.end());
         },
         {"(levelNumberText) should be 'LevelNumberText' with a Text; found 'LevelNumberText' without one"}},
        {"the settings panel without its restart row",
         [&](nlohmann::json& canvas) { At(canvas, {"InGameCanvas", "NonRestrictedInGameCanvas", "Buttons", "SettingsTab", "Panel"})["children"].erase(4); },
         {"(restartButton) should be 'RestartButton' with a Button; found 'Label'"}},
        {"the level number's panel gone",
         [&](nlohmann::json& canvas) { At(canvas, {"InGameCanvas", "RestrictedInGameCanvas"})["children"].erase(5); },
         {"(levelNumberText) should be 'LevelNumberText' with a Text; found nothing there: [2][1] has 5 children"}},
        {"WelcomeBack.collectButton null",
         [](nlohmann::json& canvas) { ComponentOf(At(canvas, {"InGameCanvas", "WelcomeBack"}), "WelcomeBack")["collectButton"] = nullptr; },
         {"WelcomeBack.collectButton", "is required"}},
        {"WelcomeBack.panel null",
         [](nlohmann::json& canvas) { ComponentOf(At(canvas, {"InGameCanvas", "WelcomeBack"}), "WelcomeBack")["panel"] = nullptr; },
         {"WelcomeBack.panel", "is required"}},
    };
    const std::filesystem::path shipped = std::filesystem::path(BASSLINE_SOURCE_DIR) / "content" / "templates";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory and a newly parsed canvas for each case keep one case's change out of
        // the next.
        test::ScratchDir content;
        std::filesystem::create_directories(content / "templates");
        std::filesystem::create_directories(content / "scenes");
        std::ofstream(content / "settings.json") << "{}";
        // Copied as it is, so the canvas is the single shipped file that differs from the game's
        // content.
        std::filesystem::copy_file(shipped / "TargetIndicator.json", content / "templates" / "TargetIndicator.json");
        nlohmann::json canvas = nlohmann::json::parse(std::ifstream(shipped / "GameCanvas.json"));
        c.change(canvas);
        std::ofstream(content / "templates" / "GameCanvas.json") << canvas.dump();
        std::ofstream(content / "scenes" / "canvas.json") << R"({"objects": [{"template": "template:GameCanvas", "name": "GameCanvas"}]})";
        // Built after the files are written, since this engine reads its content from the scratch
        // directory.
        test::TestEngine engine(test::WithContent(content.path()));
        // The unchanged canvas must load from this small content directory. Without that, the
        // other cases could fail for want of some other file and still look right.
        if (c.named.empty()) {
            EXPECT_NO_THROW(engine.LoadFile("scenes/canvas.json"));
            continue;
        }
        // Caught by hand because the message has to be searched. A load that succeeds is reported
        // as a failure, and an exception of another type is not caught here and fails the test.
        try {
            engine.LoadFile("scenes/canvas.json");
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            for (const std::string& text : c.named) EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
        }
    }
}

TEST_F(Hud, EachSceneShowsItsOwnCanvas) {
    struct Case {
        int buildIndex;
        bool logo, loading, inGame;
    };
    for (const Case c : {Case{0, true, false, false}, Case{1, false, true, false}, Case{kClub, false, false, true},
                         Case{kSecondClub, false, false, true}}) {
        Load(c.buildIndex);
        EXPECT_EQ(Shown(ui->logoCanvas), c.logo) << c.buildIndex;
        EXPECT_EQ(Shown(ui->loadingCanvas), c.loading) << c.buildIndex;
        EXPECT_EQ(Shown(ui->inGameCanvas), c.inGame) << c.buildIndex;
    }
}

TEST_F(Hud, EveryReferenceOfTheChildLayoutIsFound) {
    Load(kClub);
    EXPECT_TRUE(ui->nexLevelButton && ui->loseLevelButton && ui->restartButton && ui->storeOpenButton &&
                ui->storeCloseButton && ui->skipLevelButton && ui->settingsButton && ui->startButtonFullScreen &&
                ui->startButtonSmall);
    EXPECT_TRUE(ui->totalCoinText && ui->levelNumberText);
    // Loops over the addresses of the display's references, so the fields themselves are tested
    // and none is copied.
    for (const Ref<GameObject>* o :
         {&ui->nonRestrictedInGameCanvas, &ui->winGameBackground, &ui->loseGameBackfround, &ui->levelEndBackGround,
          &ui->storeBackground, &ui->unlockedItemBackground, &ui->bannerBackground, &ui->settingsTab,
          &ui->totalCoinParentObject, &ui->restrictedInGameCanvas, &ui->preGameParent, &ui->preGameTutorialParent,
          &ui->inGameParent, &ui->inGameProgressPrent, &ui->healthBarParent, &ui->endGameParent, &ui->winGameParent,
          &ui->loseGameParent, &ui->unlockedItemParent, &ui->storeParent, &ui->tutorialParent})
        EXPECT_TRUE(*o);
    // Being found is not enough when the lookup goes by position; the parent shows that this is
    // the win panel's button.
    EXPECT_EQ(ui->nexLevelButton->gameObject()->transform()->parent()->gameObject(), ui->winGameParent.get());
    EXPECT_EQ(ui->levelNumberText->text, "1");
}

TEST_F(Hud, TheLoadingBarFollowsTheLoad) {
    Load(1);
    SceneSystem* flow = SceneSystem::instance.get();
    RectTransform* fill = ui->loadingBarFill.get();
    ASSERT_TRUE(flow && fill);
    // The bar's fill is its right anchor, a fraction from 0 to 1 of the width, and the percentage
    // is the same number times 100: 0.4 gives 40%.
    EXPECT_EQ(fill->anchorMax().x, 0);
    EXPECT_EQ(ui->loadingPercentText->text, "0%");
    // The load itself takes two frames here; the bar follows whatever the flow reports.
    flow->loadingProgress = 0.4f;
    engine.Step();
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.4f);
    EXPECT_EQ(ui->loadingPercentText->text, "40%");
    // Nothing is pressed here: the flow finishes by itself and opens the club within the second.
    engine.StepSeconds(1.0f);
    EXPECT_EQ(SceneManager::activeSceneIndex(), kClub);
}

TEST_F(Hud, TheNextLevelButtonRaisesTheLevelAndLoadsTheNextClubFresh) {
    Load(kClub);
    // Starts before the win so that the log lines of the scene's end and of the next level's start
    // are both captured.
    Debug::Capture log;
    ASSERT_FALSE(Shown(ui->winGameParent));
    EventManager::WinEvent();
    engine.Step();
    EXPECT_TRUE(Shown(ui->winGameParent));
    EXPECT_TRUE(Shown(ui->nexLevelButton->gameObject()));
    EXPECT_TRUE(Shown(ui->winGameBackground));
    ASSERT_TRUE(ui->targetIndicator);
    EXPECT_FALSE(Shown(ui->targetIndicator->gameObject())) << "the silent booth's indicator is not drawn over the panel";
    // Asking for the no-music hint while the win panel is up must not bring the indicator back.
    ui->EnableDisableNoMusic(true);
    EXPECT_FALSE(Shown(ui->targetIndicator->gameObject()));
    ui->nexLevelButton->Press();
    engine.Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 2);
    EXPECT_EQ(SceneManager::activeSceneIndex(), kSecondClub);
    EXPECT_EQ(engine->scenes().currentSlot(), "level-2");
    // The scene end reports the win under the level already raised, then the new level starts.
    EXPECT_TRUE(log.Contains("Event Debug Level Win Level_002"));
    EXPECT_TRUE(log.Contains("Event Debug Level Start Level_002"));
    ASSERT_TRUE(UIManager::instance);
    // Read through the instance because `ui` still points at the display of the club that was
    // left.
    EXPECT_FALSE(Shown(UIManager::instance->winGameParent)) << "the new level starts without the panel";

    // Level 4 stores 5 and plays the second club again (levels 1 to 4: clubs 2, 3, 2, 3).
    PlayerPrefs::SetInt("CurrentLevel", 4);
    EventManager::WinEvent();
    // The next scene follows from the stored level and not from the club now loaded: 4 becomes 5,
    // and an odd level plays the first club.
    UIManager::instance->nexLevelButton->Press();
    engine.Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 5);
    EXPECT_EQ(SceneManager::activeSceneIndex(), kClub);
}

// A club left won before its next-level button was pressed: every pad comes back bought, the win
// is raised on the club's first frame, and the panel must show for it, after a restart and after
// the developers' reload of the level alike. Its button then opens the next level.
TEST_F(Hud, ARestoredWonClubShowsTheWinPanelAndItsButtonOpensTheNextLevel) {
    // The saved club has to be on disk before the game starts from the logo scene, because the win
    // comes from restoring it.
    test::WriteGrownClub(engine.dataDir());
    engine->scenes().LoadNow(0);
    // Steps until a club other than `previous` is loaded, then up to a second more until its win
    // panel shows; returns the seconds that took from the club's first frame.
    auto winPanelAfter = [this](const UIManager* previous) {
        float limit = 10;
        // A reload keeps the same scene index, so a changed display is what tells the new club
        // from the old. With a null `previous` the index alone decides. The wait gives up after 10
        // seconds of game time, about 600 frames.
        while ((SceneManager::activeSceneIndex() != kClub || UIManager::instance.get() == previous) && limit > 0) {
            engine.Step();
            limit -= 1.0f / 60;
        }
        ui = UIManager::instance.get();
        // Timed from the club's first frame, so the time spent in the logo and loading scenes does
        // not count. A result of a second or more means that the panel did not show in time.
        const float first = Time::time();
        while (!Shown(ui->winGameParent) && Time::time() - first < 1.0f) engine.Step();
        return Time::time() - first;
    };

    EXPECT_LT(winPanelAfter(nullptr), 1.0f) << "the restored club is won";
    ASSERT_TRUE(Shown(ui->winGameParent));
    EXPECT_TRUE(GameManager::instance->didWin);
    EXPECT_TRUE(Shown(ui->nexLevelButton->gameObject()));
    EXPECT_EQ(engine->scenes().currentSlot(), "level-1");

    // The developers' reload of the won level (the lose-level key): the same club, won again.
    const UIManager* before = ui;
    DebugKeys::EndLevel();
    EXPECT_LT(winPanelAfter(before), 1.0f) << "the reloaded club is won";
    ASSERT_TRUE(Shown(ui->winGameParent));
    // Winning does not raise the level; that waits for the button, so the reload stays on level 1.
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 1);

    ui->nexLevelButton->Press();
    engine.Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 2);
    EXPECT_EQ(SceneManager::activeSceneIndex(), kSecondClub);
    EXPECT_EQ(engine->scenes().currentSlot(), "level-2");
    ASSERT_TRUE(UIManager::instance);
    // Waits as long as a restored win is given to show its panel above, so a win carried over into
    // this club would have appeared by now.
    engine.StepSeconds(1.0f);
    EXPECT_FALSE(Shown(UIManager::instance->winGameParent)) << "the next club starts from its design";
}

TEST_F(Hud, TheLoseButtonEndsTheSceneWithoutRaisingTheLevel) {
    Load(kClub);
    EventManager::LoseEvent();
    engine.Step();
    ASSERT_TRUE(Shown(ui->loseGameParent));
    ui->loseLevelButton->Press();
    engine.Step(2);
    // The fallback of 1 lets the check hold whether the level was never stored or was stored as 1.
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), kClub);
}

// The restart button sits in the settings panel: hidden with it, shown when the gear opens it,
// and a tap on it (through the pointer, so nothing covers it) reloads the level as it was kept.
TEST_F(Hud, TheRestartButtonInTheSettingsPanelRestartsTheLevel) {
    PlayerPrefs::SetInt("CurrentLevel", 3);  // the first club again, in the slot of level 3
    // Names the slot for the load that follows, so it has to come before Load.
    engine->scenes().SetNextSlot("level-3");
    Load(kClub);
    ASSERT_TRUE(ui->restartButton);
    GameObject* restart = ui->restartButton->gameObject();
    EXPECT_TRUE(restart->transform()->IsChildOf(ui->settingsTab->transform()->GetChild(0)));
    EXPECT_FALSE(Shown(restart)) << "closed with the panel at the start";
    test::InjectedPointer pointer;
    // Goes through the pointer at the button's place on screen, with press and release in separate
    // frames, where Press would reach a button even if something covered it.
    auto tap = [&](GameObject* element) {
        pointer.Down(dynamic_cast<RectTransform*>(element->transform())->ScreenRect().center());
        engine.Step();
        pointer.Up();
        engine.Step();
    };
    tap(ui->settingsButton->gameObject());
    ASSERT_TRUE(Shown(restart)) << "the gear opens the panel with the restart button";
    EXPECT_EQ(restart->GetComponentInChildren<Text>()->text, "RESTART LEVEL");

    // Set right before the tap and found again afterwards, so the restart must save the running
    // level before loading it, not go back to an older state.
    MoneyManager::instance->SetMoneyAmount(123);  // kept for the restarted level
    const UIManager* before = ui;
    tap(restart);
    // One more frame after the tap's own two gives the reload time to finish. From here on `ui`
    // and `restart` belong to the old scene.
    engine.Step();
    ASSERT_TRUE(UIManager::instance);
    EXPECT_NE(UIManager::instance.get(), before) << "the level was loaded again";
    EXPECT_EQ(SceneManager::activeSceneIndex(), kClub);
    EXPECT_EQ(engine->scenes().currentSlot(), "level-3");
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 3) << "a restart plays the same level";
    EXPECT_EQ(MoneyManager::instance->moneyAmount, 123);
    EXPECT_FALSE(Shown(UIManager::instance->restartButton->gameObject())) << "the new display starts with the panel closed";
}

TEST_F(Hud, SwitchesMuteAndAreKeptAcrossRuns) {
    Load(kClub);
    AudioSource* music = ui->musicSource.get();
    ASSERT_TRUE(music);
    EXPECT_FALSE(music->mute);
    EXPECT_TRUE(ui->musicOpen->activeSelf()) << "the switch shows on...";
    EXPECT_FALSE(ui->musicOpen->activeInHierarchy()) << "...in the settings panel, closed at the start";
    ui->settingsButton->Press();
    EXPECT_TRUE(ui->musicOpen->activeInHierarchy()) << "the gear opens the panel";

    ui->musicOpen->GetComponent<Button>()->Press();
    ui->soundOpen->GetComponent<Button>()->Press();
    ui->vibrationOpen->GetComponent<Button>()->Press();
    EXPECT_TRUE(music->mute);
    EXPECT_TRUE(ui->musicClose->activeSelf());
    EXPECT_FALSE(ui->musicOpen->activeSelf());
    // The fallback is the opposite of the expected value, so a switch that stored nothing fails.
    // The last check of this test does the same the other way round, with a fallback of 0 and an
    // expected 1.
    EXPECT_EQ(PlayerPrefs::GetInt("Music", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Vibration", 1), 0);
    EXPECT_TRUE(IsBusMuted(AudioBus::Music));
    EXPECT_TRUE(IsBusMuted(AudioBus::Effects));
    // Asked for while vibration is off, so the count must stay at the one pulse from the club's
    // start.
    Haptics::Warning();
    EXPECT_EQ(Haptics::warningCount(), 1) << "the booth's silent start pulsed before the switch only";

    // Begins a new run on the same stored preferences. The display is gone with the old run, hence
    // the second Load before `ui` is used again.
    engine.Restart();
    Load(kClub);
    EXPECT_TRUE(ui->musicSource->mute) << "the stored switch holds from the first frame";
    EXPECT_TRUE(ui->musicClose->activeSelf());
    EXPECT_TRUE(IsBusMuted(AudioBus::Music));
    EXPECT_TRUE(IsBusMuted(AudioBus::Effects));
    EXPECT_FALSE(Haptics::enabled());
    // The count starts from zero in the new run, so it shows that the stored switch was applied
    // before the club's opening pulse.
    EXPECT_EQ(Haptics::warningCount(), 0) << "no pulse at the silent start either";
    ui->settingsButton->Press();
    ui->musicClose->GetComponent<Button>()->Press();
    ui->soundClose->GetComponent<Button>()->Press();
    ui->vibrationClose->GetComponent<Button>()->Press();
    EXPECT_FALSE(ui->musicSource->mute);
    EXPECT_FALSE(IsBusMuted(AudioBus::Music));
    EXPECT_FALSE(IsBusMuted(AudioBus::Effects));
    EXPECT_TRUE(Haptics::enabled());
    EXPECT_EQ(PlayerPrefs::GetInt("Music", 0), 1);
}

TEST_F(Hud, EachUpgradePanelHidesWhenItsOwnPulseEnds) {
    Load(kClub);
    GameObject* player = ui->playerUpgradeUI.get();
    // The upgrade panels are stored in the order of EUpgradeType, so the enum's value is the
    // index.
    GameObject* producer = ui->upgradeParents[static_cast<size_t>(EUpgradeType::Producer)].get();
    ASSERT_TRUE(player && producer);
    EXPECT_FALSE(player->activeSelf());
    ui->CastPlayerUpgradeUI();
    EXPECT_TRUE(player->activeSelf());
    // Checked with no frame stepped, so the panel shows and takes its larger scale within the call
    // itself.
    EXPECT_FLOAT_EQ(player->transform()->localScale().x, 1.1f);
    engine.StepSeconds(1.0f);
    ui->CastUpgradeUI(EUpgradeType::Producer);
    EXPECT_TRUE(player->activeSelf()) << "both show";
    EXPECT_TRUE(producer->activeSelf());
    // At 2.5 s the player's panel, shown at 0 s, is past its 2.4 s, while the producer's, shown at
    // 1 s, has run for 1.5 s. One panel's end must not hide the other.
    engine.StepSeconds(1.5f);  // the player's three pulses (2.4 s) are over
    EXPECT_FALSE(player->activeSelf());
    EXPECT_TRUE(producer->activeSelf());
    engine.StepSeconds(1.0f);
    EXPECT_FALSE(producer->activeSelf());
    // Hidden 2.5 s after it was shown, and back at its own size, so the next pulse does not start
    // from a scaled panel.
    EXPECT_EQ(producer->transform()->localScale(), Vector3(1, 1, 1));
}

}  // namespace
}  // namespace bassline
