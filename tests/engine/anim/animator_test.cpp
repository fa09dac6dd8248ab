// Animators driven through the frame loop: triggers, Play, float parameters, and controller
// assets whose faults are reported at load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

TEST(CharacterControllersTest, EveryTriggerOfTheGameLeadsToTheStateOfItsName) {
    // The game's controller assets are plain content: the engine reads them without game code.
    test::TestEngine engine{test::WithContent(test::GameContent())};
    // The first trigger listed must name the controller's default state, because the loop reads
    // `triggers.front()` as the state an untouched animator is in. Each trigger is also the name
    // of the state it must lead to.
    struct Case {
        const char* asset;
        std::vector<std::string> triggers;
        bool walkMultiplier;
    };
    const Case cases[] = {
        {"WorkerController", {"WorkerIdle", "WorkerWalk", "StackIdle", "StackWalk"}, true},
        {"BodyguardController", {"BGIdle", "BGWalk"}, true},
        {"CustomerController",
         {"WorkerIdle", "WorkerWalk", "WorkerSit", "WorkerDance", "WorkerAngrySit", "RunLookBack", "DrunkWalk",
          "Vomit", "TmDrink", "SadWalk"},
         false},
        {"DJController", {"DjIdle", "DjDance"}, false},
    };
    for (const Case& c : cases) {
        auto* controller = engine->content().GetAsset<AnimatorController>(c.asset);
        ASSERT_NE(controller, nullptr) << c.asset;
        auto* animator = GameObject::Create(c.asset)->AddComponent<Animator>();
        animator->controller = controller;
        EXPECT_EQ(animator->currentState(), c.triggers.front()) << c.asset << " starts idle";
        // Goes through the list backwards so that the first trigger fired is not for the state
        // already playing, which would pass even if the trigger did nothing. For DJController the
        // order is DjDance, then DjIdle, so the default state is also entered by a real change.
        for (auto it = c.triggers.rbegin(); it != c.triggers.rend(); ++it) {
            animator->SetTrigger(*it);
            EXPECT_EQ(animator->currentState(), *it) << c.asset;
        }
        if (c.walkMultiplier) {
            animator->SetFloat("walkMultiplier", 1.2f);
            EXPECT_EQ(animator->GetFloat("walkMultiplier"), 1.2f) << c.asset;
        }
    }
    EXPECT_NE(engine->content().GetAsset<AnimatorController>("CustomerController")->FindState("SadWalk"), -1)
        << "SadWalk is played by name";
}

class AnimatorTest : public ::testing::Test {
protected:
    // The engine member is built before this body runs, and the scene has to be loaded before the
    // path can be looked up. The scene owns the animator; `dancer` only points at it.
    AnimatorTest() {
        engine.LoadFile("scenes/character.json");
        dancer = SceneManager::GetActiveScene().FindByPath("Club/Dancer")->GetComponent<Animator>();
    }
    test::TestEngine engine{{.contentDir = test::FixtureContent("anim")}};
    Animator* dancer = nullptr;
};

TEST_F(AnimatorTest, TriggersAndPlayChangeTheStateAndTheFramesAdvanceIt) {
    EXPECT_EQ(dancer->currentState(), "Idle");
    // 30 frames of 1/60 s make 0.5 s, a quarter of Idle's 2 s.
    engine.Step(30);
    EXPECT_NEAR(dancer->stateTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(dancer->normalizedTime(), 0.25f, 1e-4f) << "Idle is 2 s long";

    dancer->SetTrigger("Idle");
    EXPECT_NEAR(dancer->stateTime(), 0.5f, 1e-4f) << "the state playing goes on";

    dancer->SetTrigger("Walk");
    EXPECT_EQ(dancer->currentState(), "Walk");
    EXPECT_EQ(dancer->stateTime(), 0.0f);
    // The multiplier scales the state's own clock: 0.5 s of frames at 2 gives a state time of 1.0
    // s.
    dancer->SetFloat("walkMultiplier", 2);
    engine.Step(30);
    EXPECT_NEAR(dancer->stateTime(), 1.0f, 1e-4f) << "the walk plays at its multiplier";

    // Play takes the name of a state, while SetTrigger takes the name of a trigger. The two can
    // differ, as Doze and Sleep do below.
    dancer->Play("Fall");
    EXPECT_EQ(dancer->currentState(), "Fall");
    engine.Step(60);
    EXPECT_EQ(dancer->normalizedTime(), 1.0f) << "a state that does not loop holds its end";

    dancer->SetTrigger("Doze");
    EXPECT_EQ(dancer->currentState(), "Fall") << "Doze leads to Sleep from Idle only";
    // No frame is stepped between these two calls: a trigger changes the state at once, so Doze
    // already finds the animator in Idle.
    dancer->SetTrigger("Idle");
    dancer->SetTrigger("Doze");
    EXPECT_EQ(dancer->currentState(), "Sleep");

    // Sleep has just been entered at time 0, so any advance over the 30 frames would show.
    Time::SetTimeScale(0);
    engine.Step(30);
    EXPECT_EQ(dancer->stateTime(), 0.0f) << "held by a time scale of 0";
}

TEST_F(AnimatorTest, OnlyActiveAnimatorsAdvance) {
    GameObject* sleeper = SceneManager::GetActiveScene().FindByPath("Club/Sleeper");
    auto* animator = sleeper->GetComponent<Animator>();
    animator->SetTrigger("Walk");  // works on an inactive object too
    EXPECT_EQ(animator->currentState(), "Walk");
    engine.Step(30);
    EXPECT_EQ(animator->stateTime(), 0.0f);
    // The 30 frames spent inactive are not made up for: after 30 more the state time is 0.5 s, not
    // 1.0 s.
    sleeper->SetActive(true);
    engine.Step(30);
    EXPECT_NEAR(animator->stateTime(), 0.5f, 1e-4f);
    dancer->gameObject()->SetActive(false);
    const float held = dancer->stateTime();
    engine.Step(30);
    EXPECT_EQ(dancer->stateTime(), held);
    // `animator` must not be read after this, as it goes with its object. The steps check that the
    // frame loop still runs without it.
    Destroy(sleeper);
    engine.Step(2);  // a destroyed animator leaves the animation phase
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedWithTheObjectAndChangeNothing) {
    // The capture has to exist before the calls whose warnings it is to hold.
    Debug::Capture log;
    dancer->SetTrigger("Jump");
    dancer->Play("Swim");
    dancer->SetFloat("runMultiplier", 3);
    EXPECT_EQ(dancer->currentState(), "Idle");
    EXPECT_EQ(dancer->GetFloat("runMultiplier"), 0.0f);
    EXPECT_TRUE(log.Contains("Club/Dancer' (TestController) has no trigger \"Jump\"", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("has no state \"Swim\"", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("has no float \"runMultiplier\"", LogLevel::Warning));

    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    bare->SetTrigger("Walk");
    bare->SetTrigger("Walk");
    EXPECT_EQ(bare->currentState(), "");
    // Three warnings come from the dancer's unknown names and one from the bare animator, although
    // it was triggered twice.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4) << "no controller is said once";
}

TEST(AnimatorControllerTest, AStateNamedButMissingFailsAtLoadNamingTheField) {
    test::TestEngine engine({.contentDir = test::FixtureContent("anim")});
    struct Case {
        const char* asset;
        const char* field;
    };
    // Indices in the field names count from zero, so `transitions[1].to` is the second transition.
    // A repeated state name is blamed on the entry at `states[2]`, and an empty choice of states
    // on the list as a whole.
    for (Case c : {Case{"BadTo", "transitions[1].to"}, Case{"BadFrom", "transitions[0].from"},
                   Case{"BadDefault", "defaultState"}, Case{"BadSpeed", "states[1].speedParameter"},
                   Case{"TwiceState", "states[2].name"}, Case{"NoStates", "states"}}) {
        try {
            engine->content().GetAsset(c.asset);
            // Reached only if the load did not throw, so an asset accepted by mistake fails the
            // test instead of passing silently.
            ADD_FAILURE() << c.asset << " loads";
        } catch (const ContentError& e) {
            EXPECT_NE(e.file().find(std::string("assets/") + c.asset + ".json"), std::string::npos) << e.what();
            EXPECT_EQ(e.objectPath(), c.asset);
            EXPECT_EQ(e.field(), c.field) << e.what();
        }
    }
    // The same fault met through a scene: the error still names the controller's field, not the
    // place in the scene that refers to it.
    try {
        engine.LoadFile("scenes/bad_controller.json");
        ADD_FAILURE() << "a scene with a broken controller loads";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.field(), "transitions[1].to") << e.what();
        EXPECT_NE(std::string(e.what()).find("no state \"Walking\""), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace bassline
