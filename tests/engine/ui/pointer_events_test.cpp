/*
 * Checks which UI element takes a press, where the drags and the release that follow are sent, and
 * when a button turns them into a click. Each test starts a TestEngine, builds or loads a canvas,
 * moves an InjectedPointer in screen pixels with y growing upward, and runs engine.Step() so that
 * a frame handles the change. PointerRecorder keeps the events it was given as strings in order,
 * so a whole gesture is compared as one list. Where an element is recorded as untouched, its empty
 * list matters as much as the other's full one.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"
#include "support/injected_pointer.h"
#include "support/test_engine.h"
#include "ui_fixture.h"

namespace bassline::test {
namespace {

using Events = std::vector<std::string>;

// Left covers x 0 to 500 and Right 500 to 1000, so the point at x 700 lies over Right. Left still
// gets that drag and the release, because the press keeps the element it began on, and the release
// reports the last position, 700 150.
TEST(PointerEvents, DragAndUpGoToTheElementThePressBeganOn) {
    TestEngine engine;
    Canvas* canvas = MakeCanvas("Canvas");
    auto* left = MakeElement("Left", canvas->transform(), {0, 0, 500, 500})->AddComponent<PointerRecorder>();
    auto* right = MakeElement("Right", canvas->transform(), {500, 0, 500, 500})->AddComponent<PointerRecorder>();
    InjectedPointer pointer;
    pointer.Down({100, 100});
    engine.Step();
    pointer.Move({300, 120});
    engine.Step();
    engine.Step();  // no movement: no drag
    pointer.Move({700, 150});
    engine.Step();
    pointer.Up();
    engine.Step();
    EXPECT_EQ(left->events, (Events{"down 100 100", "drag 300 120", "drag 700 150", "up 700 150"}));
    EXPECT_TRUE(right->events.empty());
}

TEST(PointerEvents, AHandlerAboveTheElementReceivesItsEvents) {
    // A joystick: the behaviour sits on a parent without a graphic, the touch area is a child.
    TestEngine engine;
    Canvas* canvas = MakeCanvas("Canvas");
    // The joystick fills the whole screen but is made without a graphic, so it cannot be hit
    // itself. Only the Area child, up to y 800, catches presses, and the events climb from there
    // to the recorder on the parent.
    GameObject* joystick = MakeElement("Joystick", canvas->transform(), {0, 0, 1080, 1920}, false);
    auto* recorder = joystick->AddComponent<PointerRecorder>();
    MakeElement("Area", joystick->transform(), {0, 0, 1080, 800});
    InjectedPointer pointer;
    pointer.Down({540, 400});
    engine.Step();
    pointer.Up();
    engine.Step();
    pointer.Down({540, 1500});  // above the area: nothing catches it
    engine.Step();
    EXPECT_EQ(recorder->events, (Events{"down 540 400", "up 540 400"}));
}

TEST(PointerEvents, TheTopmostElementTakesThePress) {
    // Each build must set both expected and other, which start as null and are dereferenced right
    // after it returns. It also applies whatever keeps an element or canvas out of the hit test.
    struct Case {
        const char* what;
        std::function<void(Canvas* low, Canvas* high, GameObject*& expected, GameObject*& other)> build;
    };
    const Case cases[] = {
        {"later sibling over earlier",
         [](Canvas* low, Canvas*, GameObject*& expected, GameObject*& other) {
             other = MakeElement("First", low->transform(), {0, 0, 600, 600});
             expected = MakeElement("Second", low->transform(), {300, 300, 600, 600});
         }},
        {"child over its parent",
         [](Canvas* low, Canvas*, GameObject*& expected, GameObject*& other) {
             other = MakeElement("Parent", low->transform(), {0, 0, 1000, 1000});
             expected = MakeElement("Child", other->transform(), {400, 400, 200, 200});
         }},
        {"higher sorting order over a later sibling of a lower canvas",
         [](Canvas* low, Canvas* high, GameObject*& expected, GameObject*& other) {
             expected = MakeElement("High", high->transform(), {0, 0, 600, 600});
             other = MakeElement("Low", low->transform(), {0, 0, 600, 600});
         }},
        {"a graphic that is no raycast target lets the press through",
         [](Canvas* low, Canvas* high, GameObject*& expected, GameObject*& other) {
             expected = MakeElement("Below", low->transform(), {0, 0, 600, 600});
             other = MakeElement("Glass", high->transform(), {0, 0, 600, 600});
             // Glass is on the canvas with sorting order 5, so it would win at this point if it
             // still caught presses.
             other->GetComponent<Image>()->raycastTarget = false;
         }},
        {"an inactive element lets the press through",
         [](Canvas* low, Canvas* high, GameObject*& expected, GameObject*& other) {
             expected = MakeElement("Below", low->transform(), {0, 0, 600, 600});
             other = MakeElement("Hidden", high->transform(), {0, 0, 600, 600});
             other->SetActive(false);
         }},
        {"a disabled canvas lets the press through",
         [](Canvas* low, Canvas* high, GameObject*& expected, GameObject*& other) {
             expected = MakeElement("Below", low->transform(), {0, 0, 600, 600});
             other = MakeElement("Above", high->transform(), {0, 0, 600, 600});
             high->SetEnabled(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine engine;
        Canvas* high = MakeCanvas("High", 5);
        Canvas* low = MakeCanvas("Low", 0);  // enabled later, yet below by its sorting order
        GameObject* expected = nullptr;
        GameObject* other = nullptr;
        c.build(low, high, expected, other);
        // In the parent and child case both objects carry a recorder. The child's takes the event
        // and the parent's must stay empty, so an event stops at the first handler it meets on the
        // way up.
        auto* hit = expected->AddComponent<PointerRecorder>();
        auto* missed = other->AddComponent<PointerRecorder>();
        InjectedPointer pointer;
        // Both elements contain this point in every case, so only the stacking and filtering rules
        // decide. For example, First spans 0 to 600 and Second 300 to 900, and the small Child
        // spans 400 to 600.
        pointer.Down({450, 450});
        engine.Step();
        EXPECT_EQ(hit->events, (Events{"down 450 450"}));
        EXPECT_TRUE(missed->events.empty());
    }
}

TEST(PointerEvents, AHeldFingerIsTakenUpByWhatComesUnderItsFirstTouch) {
    // Down on nothing, or on an element that is then destroyed (its scene replaced): an element
    // that later lies under the first touch takes the press there, and the way since as a drag.
    for (const bool onAnElement : {false, true}) {
        SCOPED_TRACE(onAnElement ? "its element destroyed" : "down on nothing");
        TestEngine engine;
        Canvas* canvas = MakeCanvas("Canvas");
        // Stays null in the first round, where the press lands on an empty canvas.
        GameObject* first = onAnElement ? MakeElement("First", canvas->transform(), {0, 0, 500, 500}) : nullptr;
        InjectedPointer pointer;
        pointer.Down({100, 100});
        engine.Step();
        // The element goes before the next step, so the move to 300 120 is handled while nothing
        // holds the press.
        if (first) Destroy(first);
        pointer.Move({300, 120});
        engine.Step();
        // Next appears only after the finger has moved. It must still be told of a press at 100
        // 100, not at the current 300 120, and then get the distance covered as one drag.
        auto* next = MakeElement("Next", canvas->transform(), {0, 0, 500, 500})->AddComponent<PointerRecorder>();
        engine.Step();
        pointer.Up();
        engine.Step();
        EXPECT_EQ(next->events, (Events{"down 100 100", "drag 300 120", "up 300 120"}));
    }
    // A button that comes under a held finger takes the press but is never clicked by it.
    TestEngine engine;
    Canvas* canvas = MakeCanvas("Canvas");
    InjectedPointer pointer;
    pointer.Down({200, 200});
    engine.Step();
    // The button spans 100 to 400 by 100 to 300, so the finger at 200 200 is over it for both the
    // take-up and the release. Position alone would allow a click here; it is ruled out because
    // the press began before the button was there.
    auto* button = MakeElement("Button", canvas->transform(), {100, 100, 300, 200})->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    engine.Step();
    pointer.Up();
    engine.Step();
    EXPECT_EQ(clicks, 0);
}

TEST(PointerEvents, AClickFiresOnlyWhenThePressEndsOnTheSameButton) {
    struct Case {
        const char* what;
        Vector2 down;
        std::vector<Vector2> moves;  // one frame each, the last is where it comes up
        bool interactable;
        int clicks;
    };
    // In screen pixels the button spans 100 to 400 by 100 to 300 and the second one 600 to 900 by
    // 100 to 300, so off lies on neither.
    const Vector2 on{200, 200}, onLabel{150, 150}, off{800, 800}, other{700, 200};
    const Case cases[] = {
        {"down and up on it", on, {}, true, 1},
        {"down on its label, up on it", onLabel, {on}, true, 1},
        {"out and back before the up", on, {off, on}, true, 1},
        {"up elsewhere", on, {off}, true, 0},
        {"up on another button", on, {other}, true, 0},
        {"down elsewhere, up on it", off, {on}, true, 0},
        {"not interactable", on, {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine engine;
        Canvas* canvas = MakeCanvas("Canvas");
        GameObject* object = MakeElement("Button", canvas->transform(), {100, 100, 300, 200});
        auto* button = object->AddComponent<Button>();
        button->interactable = c.interactable;
        // The label sits inside the button at 120 to 220 on both axes and is on top of it. Presses
        // at 150 and 200 therefore hit the label first and must reach the Button on its parent.
        MakeElement("Label", object->transform(), {20, 20, 100, 100});
        MakeElement("Other", canvas->transform(), {600, 100, 300, 200})->AddComponent<Button>();
        int clicks = 0;
        button->onClick.AddListener([&clicks] { ++clicks; });
        InjectedPointer pointer;
        pointer.Down(c.down);
        engine.Step();
        // With no moves the pointer comes up where it went down. Only the final position counts: a
        // path of off and then on still clicks, although the finger left the button on the way.
        for (const Vector2& p : c.moves) {
            pointer.Move(p);
            engine.Step();
        }
        // Neither the press nor any move may fire the click; it has to wait for the release.
        EXPECT_EQ(clicks, 0) << "before the up";
        pointer.Up();
        engine.Step();
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST(PointerEvents, AButtonLoadedFromContentClicksAndCanBeRewired) {
    TestEngine engine({.contentDir = FixtureContent("ui")});
    engine.LoadFile("scenes/hud.json");
    engine.Step();
    auto* button = engine->scenes().activeScene().FindByPath("Hud/PlayButton")->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    std::vector<int> calls;
    button->onClick.AddListener([&calls] { calls.push_back(1); });
    // The first click calls listeners 1 and 2, and the second click calls only 3. Had the listener
    // added here already run in the click that adds it, the list would be 1, 2, 3, 3. The closure
    // still reads its captured button after removing itself, so the event has to keep a running
    // listener alive until it returns.
    button->onClick.AddListener([&calls, button] {
        calls.push_back(2);
        button->onClick.RemoveAllListeners();  // rewiring during the click is safe
        button->onClick.AddListener([&calls] { calls.push_back(3); });
    });
    InjectedPointer pointer;
    for (int i = 0; i < 2; ++i) {
        pointer.Down({540, 360});  // the button's centre: 600 below the screen's centre
        engine.Step();
        pointer.Up();
        engine.Step();
    }
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST(PointerEvents, WorldCanvasesAreHitThroughTheMainCamera) {
    TestEngine engine({.contentDir = FixtureContent("ui")});
    engine.LoadFile("scenes/world.json");
    engine.Step();
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    GameObject* panel = engine->scenes().activeScene().FindByPath("Sign/Panel");
    auto* recorder = panel->AddComponent<PointerRecorder>();
    // The press position is projected from the world point instead of being written down, so the
    // test holds wherever the scene file puts the camera. Converting to Vector2 drops the depth.
    const Vector3 centre = camera->WorldToScreenPoint(Vector3(3, 0, 0));
    const Vector3 beside = camera->WorldToScreenPoint(Vector3(0, 0, 0));
    // The world origin is beside the panel, so a hit here would mean that the canvas catches
    // points outside its elements.
    EXPECT_EQ(UISystem::Raycast(Vector2(beside)), nullptr);
    InjectedPointer pointer;
    pointer.Down(Vector2(centre));
    engine.Step();
    // Only the number of events is checked, since the pixel position in the text depends on the
    // projection.
    ASSERT_EQ(recorder->events.size(), 1u);

    camera->SetEnabled(false);  // no camera sees the canvas any more
    EXPECT_EQ(UISystem::Raycast(Vector2(centre)), nullptr);
}

// The press handler destroys its own element, and the move and release that follow find no
// receiver. The frames must run through without touching the dead component.
TEST(PointerEvents, AHandlerThatDestroysItsElementEndsThePressQuietly) {
    class SelfDestroying : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
    public:
        int ups = 0;
        void OnPointerDown(const PointerEventData&) override { Destroy(gameObject()); }
        void OnPointerUp(const PointerEventData&) override { ++ups; }
    };
    TestEngine engine;
    Canvas* canvas = MakeCanvas("Canvas");
    MakeElement("Doomed", canvas->transform(), {0, 0, 500, 500})->AddComponent<SelfDestroying>();
    InjectedPointer pointer;
    pointer.Down({100, 100});
    engine.Step();
    pointer.Move({120, 100});
    engine.Step();
    pointer.Up();
    engine.Step();
    // The component may no longer be read by now, so the check asks the system instead: the
    // release must have cleared the press although its element was gone.
    EXPECT_FALSE(engine->GetSystem<UISystem>()->pressing());
}

}  // namespace
}  // namespace bassline::test
