// Routines: waits, nesting, stopping from inside, and their host's life.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"
#include "engine/platform/engine.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

class Host : public Behaviour {
public:
    std::vector<int> resumedAt;  // frame numbers
    int steps = 0;
    bool nestedDone = false;

    Routine WaitThenNote(float seconds) {
        co_await WaitForSeconds(seconds);
        resumedAt.push_back(Time::frameCount());
    }
    Routine Loop(float seconds) {
        while (true) {
            ++steps;
            co_await WaitForSeconds(seconds);
        }
    }
    Routine StopsEverything() {
        ++steps;
        StopAllCoroutines();
        ++steps;  // the rest of this step still runs
        co_await NextFrame();
        ++steps;  // never
    }
    Routine Inner(int n) {
        for (int i = 0; i < n; ++i) co_await NextFrame();
        resumedAt.push_back(Time::frameCount());
    }
    Routine Outer() {
        co_await Inner(2);
        co_await Inner(1);
        nestedDone = true;
    }
    Routine UntilFlag() {
        co_await WaitUntil([this] { return steps >= 3; });
        resumedAt.push_back(Time::frameCount());
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    test::TestEngine engine{test::EngineOnly()};
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

TEST_F(RoutineTest, WaitForSecondsResumesOnTheFirstFrameThatReachesIt) {
    struct Case {
        float seconds;
        int frame;
    };
    for (Case c : {Case{0.0f, 1}, Case{0.1f, 6}, Case{0.5f, 30}, Case{1.0f, 60}}) {
        host->resumedAt.clear();
        const int start = Time::frameCount();
        host->StartCoroutine(host->WaitThenNote(c.seconds));
        EXPECT_TRUE(host->resumedAt.empty()) << "never during the start call";
        engine.Step(c.frame + 2);
        ASSERT_EQ(host->resumedAt.size(), 1u) << c.seconds;
        EXPECT_EQ(host->resumedAt[0] - start, c.frame) << c.seconds;
    }
}

TEST_F(RoutineTest, TimeScaleZeroHoldsWaits) {
    host->StartCoroutine(host->WaitThenNote(0.1f));
    Time::SetTimeScale(0);
    engine.Step(30);
    EXPECT_TRUE(host->resumedAt.empty());
    Time::SetTimeScale(1);
    engine.Step(6);
    EXPECT_EQ(host->resumedAt.size(), 1u);
}

TEST_F(RoutineTest, StoppingAllFromInsideFinishesTheStepAndNeverResumes) {
    host->StartCoroutine(host->Loop(0.1f));
    host->StartCoroutine(host->StopsEverything());
    EXPECT_EQ(host->steps, 3);  // Loop's first step + both lines around the stop
    EXPECT_EQ(host->runningRoutineCount(), 0u);
    engine.Step(20);
    EXPECT_EQ(host->steps, 3);
    EXPECT_EQ(engine->routines().activeCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndInOrder) {
    const int start = Time::frameCount();
    host->StartCoroutine(host->Outer());
    engine.Step(5);
    ASSERT_EQ(host->resumedAt.size(), 2u);
    EXPECT_EQ(host->resumedAt[0] - start, 2);
    EXPECT_EQ(host->resumedAt[1] - start, 3);
    EXPECT_TRUE(host->nestedDone);
    EXPECT_EQ(host->runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilIsTestedOncePerFrame) {
    host->StartCoroutine(host->UntilFlag());
    host->StartCoroutine(host->Loop(0.05f));  // steps 1, then +1 every 3 frames
    engine.Step(12);
    ASSERT_EQ(host->resumedAt.size(), 1u);
    EXPECT_GE(host->steps, 3);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingTheBehaviourDoesNot) {
    host->StartCoroutine(host->Loop(0.0f));
    engine.Step(3);
    const int before = host->steps;
    host->SetEnabled(false);
    engine.Step(3);
    EXPECT_EQ(host->steps, before + 3);
    host->gameObject()->SetActive(false);
    EXPECT_EQ(host->runningRoutineCount(), 0u);
    host->gameObject()->SetActive(true);
    engine.Step(3);
    EXPECT_EQ(host->steps, before + 3);
}

TEST_F(RoutineTest, InactiveHostRefusesRoutines) {
    Debug::Capture capture;
    host->gameObject()->SetActive(false);
    host->StartCoroutine(host->Loop(0.1f));
    EXPECT_EQ(host->steps, 0);
    EXPECT_TRUE(capture.Contains("inactive", LogLevel::Error));
}

TEST_F(RoutineTest, DestroyingTheHostEndsItsRoutines) {
    host->StartCoroutine(host->Loop(0.1f));
    host->StartCoroutine(host->Outer());
    Destroy(host->gameObject());
    engine.Step(30);
    EXPECT_EQ(engine->routines().activeCount(), 0u);
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndEnds) {
    Debug::Capture capture;
    host->StartCoroutine(host->Throws());
    engine.Step(2);
    EXPECT_TRUE(capture.Contains("boom", LogLevel::Error));
    EXPECT_EQ(host->runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineStopsOnlyThatOne) {
    const RoutineHandle a = host->StartCoroutine(host->WaitThenNote(0.1f));
    host->StartCoroutine(host->WaitThenNote(0.1f));
    host->StopCoroutine(a);
    engine.Step(10);
    EXPECT_EQ(host->resumedAt.size(), 1u);
}

class Invoker : public Behaviour {
public:
    int calls = 0;
    void Awake() override { RegisterInvokable("Ring", [this] { ++calls; }); }
};

TEST_F(RoutineTest, InvokeCallsTheNamedOperationLater) {
    auto* invoker = GameObject::Create("Invoker")->AddComponent<Invoker>();
    invoker->Invoke("Ring", 0.5f);
    EXPECT_TRUE(invoker->IsInvoking("Ring"));
    engine.Step(29);
    EXPECT_EQ(invoker->calls, 0);
    engine.Step(1);
    EXPECT_EQ(invoker->calls, 1);
    EXPECT_FALSE(invoker->IsInvoking("Ring"));
}

}  // namespace
}  // namespace bassline
