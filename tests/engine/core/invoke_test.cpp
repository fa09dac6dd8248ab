// Delayed calls by name: cancelling from inside a delayed call.
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/platform/engine.h"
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

}  // namespace
}  // namespace bassline
