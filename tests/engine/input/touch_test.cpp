// Fingers by id: with multi-touch off only the first finger down counts until it lifts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "support/test_engine.h"

namespace bassline::test {
namespace {

struct Step {
    std::vector<InputEvent> events;  // queued before the frame
    bool held;                       // mouse button 0 as game code reads it after the frame
    Vector2 pointer;
    std::vector<int> fingers;  // ids of GetTouch(0..touchCount-1)
};

InputEvent Down(int finger, float x, float y) { return {InputEvent::Kind::Down, {x, y}, {}, finger}; }
InputEvent Move(int finger, float x, float y) { return {InputEvent::Kind::Move, {x, y}, {}, finger}; }
InputEvent Up(int finger, float x, float y) { return {InputEvent::Kind::Up, {x, y}, {}, finger}; }

void Play(TestEngine& engine, bool multiTouch, const std::vector<Step>& steps, const std::string& name) {
    Input::multiTouchEnabled = multiTouch;
    for (size_t i = 0; i < steps.size(); ++i) {
        for (const InputEvent& e : steps[i].events) Input::Queue(e);
        engine.Step();
        const std::string where = name + ", frame " + std::to_string(i + 1);
        EXPECT_EQ(Input::GetMouseButton(0), steps[i].held) << where;
        EXPECT_EQ(Input::mousePosition(), steps[i].pointer) << where;
        std::vector<int> ids;
        for (int t = 0; t < Input::touchCount(); ++t) ids.push_back(Input::GetTouch(t).fingerId);
        EXPECT_EQ(ids, steps[i].fingers) << where;
    }
}

TEST(Touch, WithMultiTouchOffOnlyTheFirstFingerCountsUntilItLifts) {
    TestEngine engine{EngineOnly()};
    Play(engine, false,
         {{{Down(1, 10, 10)}, true, {10, 10}, {1}},
          {{Down(2, 500, 500)}, true, {10, 10}, {1}},
          {{Move(2, 600, 600), Move(1, 20, 20)}, true, {20, 20}, {1}},
          {{Up(2, 600, 600)}, true, {20, 20}, {1}},  // the second finger's release changes nothing
          {{Down(2, 700, 700)}, true, {20, 20}, {1}},
          {{Up(1, 30, 30)}, false, {30, 30}, {1}},  // the first lifts: Ended this frame
          {{Move(2, 800, 800)}, false, {30, 30}, {}},  // the finger that went down meanwhile still counts for nothing
          {{Up(2, 800, 800)}, false, {30, 30}, {}},
          {{Down(3, 40, 40)}, true, {40, 40}, {3}}},
         "multi-touch off");
}

TEST(Touch, WithMultiTouchOnEveryFingerIsATouchAndThePointerFollowsTheFirst) {
    TestEngine engine{EngineOnly()};
    Play(engine, true,
         {{{Down(1, 10, 10), Down(2, 500, 500)}, true, {10, 10}, {1, 2}},
          {{Move(2, 600, 600)}, true, {10, 10}, {1, 2}},
          {{Up(2, 600, 600)}, true, {10, 10}, {1, 2}},
          {{}, true, {10, 10}, {1}},
          {{Up(1, 10, 10)}, false, {10, 10}, {1}},
          {{}, false, {10, 10}, {}}},
         "multi-touch on");
    // Each finger's phase is its own.
    Input::Queue(Down(4, 1, 1));
    engine.Step();
    Input::Queue(Down(5, 2, 2));
    Input::Queue(Move(4, 3, 3));
    engine.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(2, 2));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

}  // namespace
}  // namespace bassline::test
