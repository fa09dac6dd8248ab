// The developers' tools in real scenes: the frame-rate overlay, the save wipe, the click-to-raise
// pair and the overlay added to levels behind the command-line flag.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/store/kept_fields_store.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_manager.h"
#include "game/debug/click_me.h"
#include "game/debug/debug_overlay.h"
#include "game/debug/event_result.h"
#include "game/debug/test_canvas.h"
#include "game/flow/game_manager.h"
#include "game/flow/scene_system.h"
#include "support/game_program.h"
#include "support/injected_pointer.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

test::TestEngineOptions DebugTools() { return test::WithContent(test::FixtureContent("debug_tools")); }

TestCanvas* Overlay() { return Scene::FindObjectOfType<TestCanvas>(); }

// Steps until the overlay has started (three seconds into the scene); returns the frames taken.
int StepUntilActive(test::TestEngine& engine) {
    int frames = 0;
    while (!Overlay()->isFpsActive && frames < 600) {
        engine.Step();
        ++frames;
    }
    return frames;
}

TEST(TestCanvas, ShowsNothingForThreeSecondsThenSettlesOnTheSteadyFrameRate) {
    test::TestEngine engine(DebugTools());
    engine->scenes().LoadNow(2);
    TestCanvas* overlay = Overlay();
    engine.StepSeconds(2.9f);
    EXPECT_FALSE(overlay->isFpsActive);
    EXPECT_EQ(overlay->fpsText->text, "");
    EXPECT_EQ(overlay->lowestFpsText->text, "");
    EXPECT_FLOAT_EQ(overlay->deltaTime, 0.0f);
    StepUntilActive(engine);
    EXPECT_NEAR(Time::time(), 3.0f, 0.02f);
    EXPECT_EQ(overlay->lowestFpsText->text, "999");
    EXPECT_EQ(overlay->fpsText->text, "");
    engine.Step();
    // The smoothed frame time starts from 0, so the first readings are high.
    EXPECT_EQ(overlay->fpsText->text, "600");
    EXPECT_EQ(overlay->lowestFpsText->text, "600");
    engine.StepSeconds(10.0f);
    EXPECT_EQ(overlay->fpsText->text, "60");
    EXPECT_EQ(overlay->lowestFpsText->text, "60");
    EXPECT_NEAR(overlay->fps, 60.0f, 0.01f);
    EXPECT_NEAR(overlay->deltaTime, 1.0f / 60.0f, 1e-6f);
}

TEST(TestCanvas, EdgesOfTheMeasurement) {
    test::TestEngine engine(DebugTools());
    engine->scenes().LoadNow(2);
    TestCanvas* overlay = Overlay();
    StepUntilActive(engine);
    engine.StepSeconds(10.0f);
    ASSERT_EQ(overlay->fpsText->text, "60");

    // A paused game still draws its frames: the overlay goes on measuring real time.
    Time::SetTimeScale(0);
    engine.StepSeconds(1.0f);
    EXPECT_EQ(overlay->fpsText->text, "60");
    Time::SetTimeScale(1);

    // A frame of no time measures nothing.
    const float before = overlay->deltaTime;
    engine->Step(0.0f);
    EXPECT_EQ(overlay->deltaTime, before);
    EXPECT_EQ(overlay->fpsText->text, "60");

    // Slower frames lower the lowest reading; faster ones leave it.
    for (int i = 0; i < 200; ++i) engine->Step(1.0f / 30.0f);
    EXPECT_EQ(overlay->fpsText->text, "30");
    EXPECT_EQ(overlay->lowestFpsText->text, "30");
    engine.StepSeconds(10.0f);
    EXPECT_EQ(overlay->fpsText->text, "60");
    EXPECT_EQ(overlay->lowestFpsText->text, "30");
    overlay->ResetLowest();
    EXPECT_EQ(overlay->lowestFpsText->text, "999");
    engine.Step();
    EXPECT_EQ(overlay->lowestFpsText->text, "60");

    // Frames of almost no time read as the most the texts show, not as a number out of range.
    for (int i = 0; i < 300; ++i) engine->Step(1e-9f);
    EXPECT_EQ(overlay->fpsText->text, std::to_string(TestCanvas::MaxShownFps));

    // A lowest text that is not a number is taken over by the reading.
    overlay->lowestFpsText->text = "fps";
    engine.Step();
    EXPECT_EQ(overlay->lowestFpsText->text, overlay->fpsText->text);
}

TEST(TestCanvas, WithoutItsTextsItStillMeasures) {
    test::TestEngine engine(DebugTools());
    engine->scenes().LoadNow(2);
    TestCanvas* bare = GameObject::Create("Bare")->AddComponent<TestCanvas>();
    engine.StepSeconds(5.0f);
    EXPECT_TRUE(bare->isFpsActive);
    EXPECT_GT(bare->fps, 59.0f);
}

TEST(TestCanvas, TheSaveWipeRemovesTheKeptFieldsAndReloadsTheLevel) {
    test::TestEngine engine(DebugTools());
    const auto keptFile = engine.dataDir() / KeptFieldsStore::FileName;
    engine->scenes().SetNextSlot("level-1");  // as the scene flow names level 1
    engine->scenes().LoadNow(2);
    engine.Step();
    GameManager::instance->isTutorialOver = true;
    engine.Step();
    ASSERT_TRUE(std::filesystem::exists(keptFile));

    // Without the wipe a reload brings the kept field back.
    SceneSystem::instance->LoadLevel();
    engine.Step();
    ASSERT_TRUE(GameManager::instance->isTutorialOver);

    const Ref<GameManager> before = GameManager::instance;
    Overlay()->clearSaveDataButton->Press();
    EXPECT_FALSE(std::filesystem::exists(keptFile));
    engine.Step();
    ASSERT_TRUE(GameManager::instance);
    ASSERT_FALSE(before) << "the level is loaded again";
    EXPECT_FALSE(GameManager::instance->isTutorialOver);
    engine.Step(5);
    engine.Restart();
    engine->scenes().SetNextSlot("level-1");
    engine->scenes().LoadNow(2);
    EXPECT_FALSE(GameManager::instance->isTutorialOver);
}

// The debug scene of the game, clicked through the main camera.
class ClickScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine.LoadFile("scenes/debug.json");
        engine.Step();
        Scene& scene = SceneManager::GetActiveScene();
        cube = scene.FindByPath("ClickMe")->GetComponent<ClickMe>();
        left = scene.FindByPath("LeftResult")->GetComponent<EventResult>();
        right = scene.FindByPath("RightResult")->GetComponent<EventResult>();
        ASSERT_TRUE(cube && left && right);
    }
    void Click(Vector2 at) {
        pointer.Down(at);
        engine.Step();
        pointer.Up();
        engine.Step();
    }
    Vector2 CubeOnScreen() const { return Vector2(Camera::main()->WorldToScreenPoint(cube->transform()->position())); }
    Color ColorOf(EventResult* result) const {
        return result->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial()->color;
    }

    test::TestEngine engine;
    test::InjectedPointer pointer;
    ClickMe* cube = nullptr;
    EventResult* left = nullptr;
    EventResult* right = nullptr;
};

TEST_F(ClickScene, EachClickAdvancesEveryListenerAndShrinksTheCube) {
    const Vector3 scale = cube->transform()->localScale();
    const Color leftStart = ColorOf(left);
    Click({5, 5});  // beside the cube
    EXPECT_EQ(left->currentIndex, 0);
    EXPECT_EQ(ColorOf(left), leftStart);
    EXPECT_EQ(cube->transform()->localScale(), scale);

    for (int clicks = 1; clicks <= 4; ++clicks) {
        Click(CubeOnScreen());
        SCOPED_TRACE(clicks);
        EXPECT_EQ(left->currentIndex, clicks);
        EXPECT_EQ(right->currentIndex, clicks);
        EXPECT_EQ(ColorOf(left), left->rnd[static_cast<size_t>((clicks - 1) % 3)]);
        EXPECT_EQ(ColorOf(right), right->rnd[static_cast<size_t>((clicks - 1) % 2)]);
    }
    const Vector3 expected = scale * (0.9f * 0.9f * 0.9f * 0.9f);
    EXPECT_NEAR(cube->transform()->localScale().x, expected.x, 1e-5f);
    EXPECT_NEAR(cube->transform()->localScale().z, expected.z, 1e-5f);

    // A listener that is switched off hears nothing; the other goes on.
    right->gameObject()->SetActive(false);
    Click(CubeOnScreen());
    EXPECT_EQ(left->currentIndex, 5);
    EXPECT_EQ(right->currentIndex, 4);
}

TEST_F(ClickScene, AWrongPaletteIndexOrAnEmptyPaletteIsSafe) {
    left->currentIndex = -4;
    right->rnd.clear();
    Click(CubeOnScreen());
    EXPECT_EQ(ColorOf(left), left->rnd[2]);  // -4 wraps to 2 in a palette of 3
    EXPECT_EQ(left->currentIndex, -3);
    EXPECT_EQ(right->currentIndex, 0);
}

TEST(DebugExamples, TheirLinesStayOutOfTheLog) {
    test::TestEngine engine;
    Debug::Capture log;
    engine.LoadFile("scenes/debug.json");
    engine.Step(2);
    EXPECT_FALSE(log.Contains("Zunn"));
    EXPECT_FALSE(log.Contains("Forever"));
}

TEST(DebugOverlay, EveryLevelGetsTheOverlayAndOtherScenesDoNot) {
    test::TestEngine engine;
    AddDebugOverlay(engine.engine());
    for (int index : {0, 1, 2, 2, 3}) {
        engine->scenes().LoadNow(index);
        const size_t overlays = Scene::FindObjectsOfType<TestCanvas>().size();
        EXPECT_EQ(overlays, index >= 2 ? 1u : 0u) << "build index " << index;
    }
    engine.StepSeconds(3.5f);
    EXPECT_TRUE(Overlay()->isFpsActive);
}

TEST(DebugKeys, HBringsTheSocialScreensUpAndTakesThemAway) {
    test::TestEngine engine;
    engine.LoadFile("scenes/debug.json");
    engine.Step(2);
    test::InjectedPointer keys;
    keys.Key("H");
    engine.Step(2);  // the key, then the service's call-back
    EXPECT_EQ(Time::timeScale(), 0.0f);
    keys.Key("h");
    engine.Step(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The shipped program started in a named scene.
TEST(DebugScene, TheProgramStartsInTheNamedScene) {
    struct Case {
        const char* scene;
        int exitCode;
        const char* says;  // on standard error
        int index;         // the scene's build index, -1 outside the build list
    };
    for (Case c : {Case{"debug", 0, "", -1}, Case{"club_small", 0, "", 3}, Case{"../settings", 64, "--scene", 0},
                   Case{"nothere", 2, "nothere.json", 0}}) {
        SCOPED_TRACE(c.scene);
        test::ScratchDir data;
        const auto dump = data / "state.json";
        const auto result = test::RunGame(test::GameArgs::Headless("8").Scene(c.scene).DumpState(dump), data.path());
        ASSERT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        if (c.exitCode != 0) continue;
        std::ifstream in(dump);
        const auto state = nlohmann::json::parse(in);
        EXPECT_EQ(state["scene"]["name"], c.scene);
        EXPECT_EQ(state["scene"]["index"], c.index);
        if (c.index != -1) continue;
        bool sawOverlay = false;
        for (const auto& o : state["objects"])
            if (o["components"].contains("TestCanvas")) {
                EXPECT_EQ(o["components"]["TestCanvas"]["isFpsActive"], true);
                EXPECT_EQ(o["components"]["TestCanvas"]["fpsText"], "@DebugOverlay/Bar/Fps");
                sawOverlay = true;
            }
        EXPECT_TRUE(sawOverlay);
    }
}

}  // namespace
}  // namespace bassline
