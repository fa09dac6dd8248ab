// The scene flow from logo to level, level choice, and the preferences behind it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/store/preference_store.h"
#include "engine/store/state_dump.h"
#include "engine/scene/scene_manager.h"
#include "game/events/event_manager.h"
#include "game/flow/preference_manager.h"
#include "game/flow/scene_system.h"
#include "game/flow/test_scene_loader.h"
#include "support/game_program.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// The tests below count on this content's build order: index 0 is the logo, 1 the loading scene, 2
// and 3 the two level scenes.
test::TestEngineOptions Frame() { return test::WithContent(test::FixtureContent("frame")); }

struct StartCounter {
    int starts = 0;
    void OnStart() { ++starts; }
};

TEST(SceneFlow, LogoThenLoadingThenTheStoredLevel) {
    test::TestEngine engine(Frame());
    StartCounter counter;
    // The event is handed the address of a local. The counter is declared after the engine and so
    // is destroyed before it, which is why the test ends by removing this listener.
    EventManager::OnSceneStart.Add(&counter, &StartCounter::OnStart);
    engine->scenes().LoadNow(0);
    // Runs until the active scene changes; returns the frames it took.
    auto framesUntilChange = [&] {
        const int from = SceneManager::activeSceneIndex();
        int frames = 0;
        // The cap of 600 frames, ten seconds at 60 a second, turns a scene that never changes into
        // a failed expectation instead of a test that hangs.
        while (SceneManager::activeSceneIndex() == from && frames < 600) {
            engine.Step();
            ++frames;
        }
        return frames;
    };
    // The logo's first frame is frame 1; one second later (60 frames) it moves on.
    EXPECT_EQ(framesUntilChange(), 61);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    // Loading: first frame, 0.5 s, then the background load takes a few frames.
    SceneSystem* loading = SceneSystem::instance.get();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->sceneType, SceneTypes::Loading);
    // One first frame plus 30 for the half second makes 31, so after 32 the background load is
    // under way but not finished: progress lies strictly between 0 and 1 while the loading scene
    // is still active.
    engine.Step(32);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    EXPECT_GT(loading->loadingProgress, 0.0f);
    EXPECT_LT(loading->loadingProgress, 1.0f);
    // Checked as a range, since the exact number of frames depends on how the background load
    // proceeds.
    const int loadFrames = framesUntilChange();
    EXPECT_GE(loadFrames, 1);
    EXPECT_LE(loadFrames, 3);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
    EXPECT_EQ(counter.starts, 0);  // the level's first frame is still to come
    engine.Step(1);
    EXPECT_EQ(counter.starts, 1);
    // Two more seconds in the level show that the start event is raised once per scene and not on
    // every frame.
    engine.Step(120);
    EXPECT_EQ(counter.starts, 1);
    EventManager::OnSceneStart.Remove(&counter, &StartCounter::OnStart);
}

TEST(SceneFlow, LevelChoiceCyclesThroughTheLevelScenes) {
    test::TestEngine engine(Frame());
    engine->scenes().LoadNow(2);
    SceneSystem* system = SceneSystem::instance.get();
    PreferenceManager* prefs = PreferenceManager::instance.get();
    ASSERT_TRUE(system && prefs);
    struct Case {
        int level;
        int index;
    };
    EXPECT_EQ(system->SceneToLoad(), 2) << "nothing stored is level 1";
    // With two level scenes the expected index is 2 + (level - 1) % 2: level 2 gives 2 + 1 = 3,
    // level 3 wraps round to 2, and level 5 gives 2 + 4 % 2 = 2.
    for (Case c : {Case{1, 2}, Case{2, 3}, Case{3, 2}, Case{4, 3}, Case{5, 2}}) {
        prefs->SetCurrentLevel(c.level);
        EXPECT_EQ(system->SceneToLoad(), c.index) << "level " << c.level;
    }
    // Level 2 gave index 3 in the loop above, so getting 2 here can only come from this flag.
    system->singleSceneGame = true;
    prefs->SetCurrentLevel(2);
    EXPECT_EQ(system->SceneToLoad(), 2);
}

TEST(SceneFlow, SceneEndLoadsTheStoredLevelAtOnceWithoutTheInterstitial) {
    test::TestEngine engine(Frame());
    engine->scenes().LoadNow(2);
    engine.Step();
    // The level is stored before the scene ends because the scene to load is chosen from the
    // stored level. Level 2 means index 3, which differs from the active scene, so the change can
    // be seen.
    PreferenceManager::instance->SetCurrentLevel(2);
    EventManager::SceneEndEvent();
    engine.Step();
    EXPECT_EQ(SceneManager::activeSceneIndex(), 3);
    // Progress still at zero tells this direct load apart from the background one, which moves it.
    EXPECT_FLOAT_EQ(SceneSystem::instance->loadingProgress, 0.0f);
}

TEST(SceneFlow, SceneEndWithTheInterstitialWaitsAndLoadsInTheBackground) {
    test::TestEngine engine(Frame());
    engine->scenes().LoadNow(2);
    engine.Step();
    SceneSystem::instance->interstitialLoadingScene = true;
    PreferenceManager::instance->SetCurrentLevel(2);
    EventManager::SceneEndEvent();
    // 29 frames stop just short of the half second (30 frames), so the old level must still be
    // active. The next 10 cover the end of the wait and the few frames of the background load.
    engine.Step(29);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
    engine.Step(10);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 3);
}

TEST(SceneFlow, MusicAndLevelPreferences) {
    test::TestEngine engine(Frame());
    engine->scenes().LoadNow(2);
    PreferenceManager* prefs = PreferenceManager::instance.get();
    EXPECT_EQ(prefs->CurrentLevel(), 1);
    EXPECT_TRUE(prefs->GetMusicStatus());
    prefs->SetMusicStatus(0);
    EXPECT_FALSE(prefs->GetMusicStatus());
    // The status is an int, and 2 reads as on just as the default does, so the check is not tied
    // to the value 1.
    prefs->SetMusicStatus(2);
    EXPECT_TRUE(prefs->GetMusicStatus());
    prefs->SetCurrentLevel(4);
    engine.Restart();
    // Read straight from the store after the restart, without the manager fetched before it. The
    // fallback of 1 differs from 4, so a lost value would show.
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 4);
}

TEST(SceneFlow, ThePersistentLoaderSurvivesAndItsCopyIsDestroyed) {
    test::TestEngine engine(Frame());
    engine->scenes().LoadNow(2);
    TestSceneLoader* first = TestSceneLoader::Instance();
    ASSERT_NE(first, nullptr);
    first->LoadNextScene();
    engine.Step(2);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 3);
    // The same address after the scene change means the first loader was carried over, and the
    // count of one means that no second loader is left beside it.
    EXPECT_EQ(TestSceneLoader::Instance(), first);
    EXPECT_EQ(Scene::FindObjectsOfType<TestSceneLoader>().size(), 1u);
}

// The shipped program, headless, from a clean data directory: logo, loading, then the level
// that "CurrentLevel" chooses.
TEST(SceneFlow, HeadlessProgramLandsInTheStoredLevel) {
    struct Case {
        const char* stored;  // preference file, or null for none
        int index;
    };
    for (Case c : {Case{nullptr, 2}, Case{R"({"CurrentLevel": 2})", 3}, Case{R"({"CurrentLevel": 3})", 2}}) {
        test::ScratchDir data;
        if (c.stored) std::ofstream(data / "preferences.json") << c.stored;
        const auto dump = data / "state.json";
        // Three seconds of game time leave ample room: the logo takes one second and loading half
        // a second plus a few frames. The dump's time is checked against the same figure below.
        const auto result = test::RunGame(test::GameArgs::Headless("3").DumpState(dump), data.path());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::ifstream in(dump);
        const auto state = nlohmann::json::parse(in);
        EXPECT_EQ(state["scene"]["index"], c.index);
        EXPECT_NEAR(state["time"].get<double>(), 3.0, 1e-3);
        // Without this flag the loop would pass even if no object in the dump had a SceneSystem,
        // as its inner check would never run.
        bool sawSceneSystem = false;
        for (const auto& o : state["objects"])
            if (o["components"].contains("SceneSystem")) {
                EXPECT_EQ(o["components"]["SceneSystem"]["sceneType"], "Game");
                sawSceneSystem = true;
            }
        EXPECT_TRUE(sawSceneSystem);
        EXPECT_NE(result.out.find("Scene 'loading' (build index 1) loaded"), std::string::npos);
    }
}

// A damaged or edited "CurrentLevel" never hangs or crashes the game: it reads as level 1 with
// one warning. (Before: 0 or less chose the loading scene, which reloaded itself for ever; a
// value beyond 32 bits was cut to one that did, or overflowed in the level formula.)
TEST(SceneFlow, AStoredLevelOutOfRangeReadsAsLevelOne) {
    // The values are kept as text so that they reach the file unaltered, even those too big for an
    // int. 4294967296 is 2^32, whose low 32 bits are 0; 9223372036854775807 has low 32 bits that
    // read as -1; the last one is beyond a signed 64-bit integer.
    for (const char* stored : {"0", "-5", "-2147483648", "4294967296", "9223372036854775807", "18446744073709551615"}) {
        test::ScratchDir data;
        std::ofstream(data / "preferences.json") << R"({"Music": 0, "CurrentLevel": )" << stored << "}";
        const auto dump = data / "state.json";
        const auto result = test::RunGame(test::GameArgs::Headless("3").DumpState(dump), data.path());
        ASSERT_EQ(result.exitCode, 0) << stored << ": " << result.err;
        std::ifstream in(dump);
        const auto state = nlohmann::json::parse(in);
        EXPECT_EQ(state["scene"]["index"], 2) << stored;
        int loadingLoads = 0;
        // Stepping one past each match keeps find from returning the same one again. A count of 1
        // shows that the loading scene was entered once and did not reload itself.
        for (size_t at = 0; (at = result.out.find("Scene 'loading'", at)) != std::string::npos; ++at) ++loadingLoads;
        EXPECT_EQ(loadingLoads, 1) << stored;
        int warnings = 0;
        // This counts each mention of the name in the error output, so a single warning that named
        // it twice would fail too.
        for (size_t at = 0; (at = result.err.find("CurrentLevel", at)) != std::string::npos; ++at) ++warnings;
        EXPECT_EQ(warnings, 1) << stored << ": " << result.err;
        // The rest of the file is kept.
        std::ifstream prefs(data / "preferences.json");
        EXPECT_EQ(nlohmann::json::parse(prefs)["Music"], 0) << stored;
    }
}

TEST(SceneFlow, EveryValidLevelKeepsTheLevelFormula) {
    test::TestEngine engine(Frame());
    engine->scenes().LoadNow(2);
    PreferenceManager* prefs = PreferenceManager::instance.get();
    // 2147483647 is the largest 32-bit int, the upper edge of the valid levels: 2147483646 is
    // even, so it lands on index 2. The first pair spells out its type because the braces after it
    // cannot supply one.
    for (const auto& [level, index] : {std::pair{1, 2}, {2, 3}, {7, 2}, {2147483647, 2}}) {
        prefs->SetCurrentLevel(level);
        EXPECT_EQ(SceneSystem::instance->SceneToLoad(), index) << level;
        EXPECT_EQ(prefs->CurrentLevel(), level);
    }
}

TEST(SceneFlow, BadContentExitsWithAMessageNamingTheFile) {
    test::ScratchDir content;
    std::filesystem::create_directories(content / "scenes");
    // Three scenes are listed so that the refusal of a build without a level does not apply,
    // leaving the misspelled field in the logo scene as the error to be reported.
    std::ofstream(content / "settings.json") << R"({"scenes": ["logo", "loading", "level"]})";
    std::ofstream(content / "scenes" / "logo.json") << R"({"objects": [{"name": "A", "components": [{"type": "SceneSystem", "sceneTyp": "Logo"}]}]})";
    test::ScratchDir data;
    const auto result = test::RunGame(test::GameArgs::Headless("1").Content(content.path()), data.path());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("logo.json"), std::string::npos) << result.err;
    // The message must give component type and field joined by a dot, so that a content author can
    // find the spot inside the file.
    EXPECT_NE(result.err.find("SceneSystem.sceneTyp"), std::string::npos) << result.err;
}

// With fewer than three scenes there is no level to choose: the program refuses the build at
// start instead of sitting on the logo for ever with exit status 0.
TEST(SceneFlow, ABuildListWithoutALevelIsRefusedAtStart) {
    for (const char* scenes : {R"(["logo"])", R"(["logo", "loading"])"}) {
        test::ScratchDir content;
        std::filesystem::create_directories(content / "scenes");
        std::ofstream(content / "settings.json") << R"({"scenes": )" << scenes << "}";
        // Both scene files are valid and empty, so the length of the list is the only thing the
        // program can object to.
        std::ofstream(content / "scenes" / "logo.json") << R"({"objects": []})";
        std::ofstream(content / "scenes" / "loading.json") << R"({"objects": []})";
        test::ScratchDir data;
        const auto result = test::RunGame(test::GameArgs::Headless("5").Content(content.path()), data.path());
        EXPECT_EQ(result.exitCode, 2) << scenes;
        EXPECT_NE(result.err.find("settings.json"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("at least one level scene"), std::string::npos) << result.err;
        // The log line for a loaded scene contains this word, so its absence shows that the
        // refusal comes before even the logo is opened.
        EXPECT_EQ(result.out.find("loaded"), std::string::npos) << "nothing is loaded: " << result.out;
    }
}

}  // namespace
}  // namespace bassline
