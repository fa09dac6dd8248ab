// Delayed calls by name: cancelling from inside a delayed call.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/behaviour.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

class Round : public Behaviour {
public:
    int spawns = 0;
    int ends = 0;
    bool spawnPendingAtEnd = true;
    Round() {
        RegisterInvokable("Spawn", [this] { ++spawns; });
        RegisterInvokable("End", [this] {
            ++ends;
            CancelInvoke();
            spawnPendingAtEnd = IsInvoking("Spawn");
        });
    }
};

class FailingRound : public Round {
public:
    FailingRound() {
        RegisterInvokable("Fail", [] { throw std::runtime_error("boom"); });
    }
};

// An operation that cancels its behaviour's delayed calls cancels the ones still waiting,
// whether they are due in the same frame or later.
TEST(InvokeTest, CancelInvokeFromAnInvokedOperationCancelsTheOthers) {
    struct Case {
        const char* what;
        float endAt;
        float spawnAt;
    };
    const Case cases[] = {
        {"spawn due later", 0.5f, 1.0f},
        {"spawn due in the same frame", 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestEngine engine{test::EngineOnly()};
        auto* round = GameObject::Create("Round")->AddComponent<Round>();
        round->Invoke("End", c.endAt);
        round->Invoke("Spawn", c.spawnAt);
        engine.StepSeconds(2.0f);
        EXPECT_EQ(round->ends, 1);
        EXPECT_EQ(round->spawns, 0);
        EXPECT_FALSE(round->spawnPendingAtEnd);
        EXPECT_FALSE(round->IsInvoking("Spawn"));
    }
}

// A delayed call that throws is logged with its name and host; the frame and the other calls
// due in it go on.
TEST(InvokeTest, AThrowingCallIsLoggedAndTheOthersStillRun) {
    test::TestEngine engine{test::EngineOnly()};
    auto* round = GameObject::Create("Round")->AddComponent<FailingRound>();
    Debug::Capture capture;
    round->Invoke("Fail", 0.5f);
    round->Invoke("Spawn", 0.5f);
    round->Invoke("Spawn", 1.0f);
    engine.StepSeconds(2.0f);
    EXPECT_TRUE(capture.Contains("Invoke of Fail on 'Round' failed: boom", LogLevel::Error));
    EXPECT_EQ(round->spawns, 2);
    EXPECT_FALSE(round->IsInvoking("Fail"));
}

}  // namespace
}  // namespace bassline
