// Routines: waits, nesting, stopping from inside, and their host's life.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"
#include "engine/runtime/engine.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Checks how routines wait, nest, stop and fail when the engine's frames drive them. Host offers
// coroutines that leave traces in counters and frame numbers; a test starts them through
// StartCoroutine, advances engine.Step() and reads the traces. On an active host the first step
// runs inside StartCoroutine, up to the first wait, and later steps run within frames. The
// expected numbers rest on sixty frames to a second of game time, so 0.1 seconds end in the sixth
// frame.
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
    int predicateCalls = 0;
    Routine UntilFourthTest() {
        co_await WaitUntil([this] { return ++predicateCalls >= 4; });
        resumedAt.push_back(Time::frameCount());
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    Routine PredicateThrows() {
        // The return type is written out because the body only throws; deduced, it would be void,
        // which cannot serve as a test result.
        co_await WaitUntil([this]() -> bool {
            ++predicateCalls;
            throw std::runtime_error("predicate boom");
        });
        ++steps;  // never
    }

    // Each stops every routine of its host mid-step: the line after the stop runs, the one
    // after the next wait never does.
    int loops = 0;
    // One pass runs in the start call and one in each frame after it, so n frames leave loops at n
    // + 1.
    Routine Counting() {
        while (true) {
            ++loops;
            co_await NextFrame();
        }
    }
    Routine StopInFirstStep() {
        ++steps;
        StopAllCoroutines();
        ++steps;
        co_await NextFrame();
        ++steps;
    }
    Routine StopAfterAWait() {
        co_await NextFrame();
        ++steps;
        StopAllCoroutines();
        ++steps;
        co_await NextFrame();
        ++steps;
    }
    Routine StopInNested() {
        co_await StopAfterAWait();
        ++steps;
    }
    // Ends the host's routines by deactivating the object, without StopAllCoroutines; the step in
    // progress still runs on to its next wait.
    Routine DeactivateOwnHost() {
        co_await NextFrame();
        ++steps;
        gameObject()->SetActive(false);
        ++steps;
        co_await NextFrame();
        ++steps;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    test::TestEngine engine{test::EngineOnly()};
    // Declared after engine because members are built in order of declaration, and creating the
    // object needs a running engine.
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
        // Two frames beyond the expected one give a second resume the chance to show up in the
        // size check.
        engine.Step(c.frame + 2);
        ASSERT_EQ(host->resumedAt.size(), 1u) << c.seconds;
        EXPECT_EQ(host->resumedAt[0] - start, c.frame) << c.seconds;
    }
}

TEST_F(RoutineTest, TimeScaleZeroHoldsWaits) {
    host->StartCoroutine(host->WaitThenNote(0.1f));
    // Waits count scaled time: thirty frames, five times what 0.1 seconds needs, add nothing at
    // scale zero.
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
    // Long enough for Loop to resume three times, in frames 6, 12 and 18, had it survived the
    // stop.
    engine.Step(20);
    EXPECT_EQ(host->steps, 3);
    EXPECT_EQ(engine->routines().activeCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndInOrder) {
    const int start = Time::frameCount();
    host->StartCoroutine(host->Outer());
    engine.Step(5);
    ASSERT_EQ(host->resumedAt.size(), 2u);
    // Inner(2) ends in frame 2 and Inner(1) begins in that same frame, so it ends in frame 3;
    // passing from one to the next costs no extra frame.
    EXPECT_EQ(host->resumedAt[0] - start, 2);
    EXPECT_EQ(host->resumedAt[1] - start, 3);
    EXPECT_TRUE(host->nestedDone);
    EXPECT_EQ(host->runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilIsTestedOncePerFrame) {
    const int start = Time::frameCount();
    host->StartCoroutine(host->UntilFourthTest());
    host->StartCoroutine(host->Loop(0.0f));  // another routine resuming every frame changes nothing
    EXPECT_EQ(host->predicateCalls, 0) << "first tested in the next frame";
    engine.Step(2);
    EXPECT_EQ(host->predicateCalls, 2);
    // The predicate holds in frame 4, the second of these ten; the other eight must add no calls.
    engine.Step(10);
    EXPECT_EQ(host->predicateCalls, 4) << "not tested again once it held";
    ASSERT_EQ(host->resumedAt.size(), 1u);
    EXPECT_EQ(host->resumedAt[0] - start, 4);
}

TEST_F(RoutineTest, StopAllCoroutinesFromInsideARoutine) {
    struct Case {
        const char* name;
        Routine (Host::*routine)();
    };
    for (Case c : {Case{"from its first step", &Host::StopInFirstStep}, Case{"resumed by the frame", &Host::StopAfterAWait},
                   Case{"from a nested routine", &Host::StopInNested},
                   Case{"deactivating its own host", &Host::DeactivateOwnHost}}) {
        SCOPED_TRACE(c.name);
        Host* h = GameObject::Create(c.name)->AddComponent<Host>();
        h->StartCoroutine(h->Counting());
        h->StartCoroutine((h->*c.routine)());
        engine.Step(3);
        EXPECT_EQ(h->steps, 2);
        EXPECT_EQ(h->runningRoutineCount(), 0u);
        // Taken from the run itself, since the cases stop at different moments: a stop in the
        // start call leaves loops at 1, a later one can leave it higher.
        const int loops = h->loops;
        // Matters for the case that deactivated its host: with the object active again, a routine
        // that was merely paused would go on and raise the counters.
        h->gameObject()->SetActive(true);
        engine.Step(3);
        EXPECT_EQ(h->steps, 2) << "never resumed";
        EXPECT_EQ(h->loops, loops) << "the host's other routine stopped too";
        EXPECT_EQ(engine->routines().activeCount(), 0u);
    }
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingTheBehaviourDoesNot) {
    host->StartCoroutine(host->Loop(0.0f));
    engine.Step(3);
    const int before = host->steps;
    host->SetEnabled(false);
    engine.Step(3);
    // Loop(0.0f) resumes once a frame, so three frames on a disabled behaviour still add three
    // steps.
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
    // Loop counts a step as soon as it runs, so zero shows that its body was never entered.
    EXPECT_EQ(host->steps, 0);
    EXPECT_TRUE(capture.Contains("inactive", LogLevel::Error));
}

TEST_F(RoutineTest, DestroyingTheHostEndsItsRoutines) {
    host->StartCoroutine(host->Loop(0.1f));
    host->StartCoroutine(host->Outer());
    Destroy(host->gameObject());
    // The host is freed at the end of the first of these frames; the rest would expose a routine
    // that stayed scheduled.
    engine.Step(30);
    EXPECT_EQ(engine->routines().activeCount(), 0u);
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndEndsAlone) {
    struct Case {
        const char* name;
        Routine (Host::*routine)();
        const char* message;
    };
    for (Case c : {Case{"its own code throws", &Host::Throws, "Routine on 'Failing' failed: boom"},
                   Case{"its WaitUntil predicate throws", &Host::PredicateThrows,
                        "Routine on 'Failing' failed: predicate boom"}}) {
        SCOPED_TRACE(c.name);
        Debug::Capture capture;
        Host* h = GameObject::Create("Failing")->AddComponent<Host>();
        h->StartCoroutine(h->Counting());
        h->StartCoroutine((h->*c.routine)());
        EXPECT_NO_THROW(engine.Step(3));
        EXPECT_TRUE(capture.Contains(c.message, LogLevel::Error));
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
        EXPECT_EQ(h->runningRoutineCount(), 1u) << "the other routine goes on";
        // Counting ran once at the start and once in each of three frames, including the one in
        // which its neighbour threw: 1 + 3 = 4.
        EXPECT_EQ(h->loops, 4);
        EXPECT_EQ(h->steps, 0);
        Destroy(h->gameObject());
        engine.Step();
    }
}

TEST_F(RoutineTest, StopCoroutineStopsOnlyThatOne) {
    const RoutineHandle a = host->StartCoroutine(host->WaitThenNote(0.1f));
    host->StartCoroutine(host->WaitThenNote(0.1f));
    // Both waits are due in frame 6, so without this stop ten frames would leave two entries.
    host->StopCoroutine(a);
    engine.Step(10);
    EXPECT_EQ(host->resumedAt.size(), 1u);
}

class Invoker : public Behaviour {
public:
    int calls = 0;
    // Awake runs inside AddComponent on an active object, so the name is known by the time the
    // test calls Invoke.
    void Awake() override { RegisterInvokable("Ring", [this] { ++calls; }); }
};

TEST_F(RoutineTest, InvokeCallsTheNamedOperationLater) {
    auto* invoker = GameObject::Create("Invoker")->AddComponent<Invoker>();
    invoker->Invoke("Ring", 0.5f);
    EXPECT_TRUE(invoker->IsInvoking("Ring"));
    // Half a second is thirty frames: the call is still pending after 29 and comes in the next.
    engine.Step(29);
    EXPECT_EQ(invoker->calls, 0);
    engine.Step(1);
    EXPECT_EQ(invoker->calls, 1);
    EXPECT_FALSE(invoker->IsInvoking("Ring"));
}

}  // namespace
}  // namespace bassline
