// One frame, step by step, as game code sees it: a journal written by real behaviours, routines,
// a tween, a trigger, a UI element, a walking agent, a destruction and a scene change, with a
// marker after each phase of the engine's layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

std::vector<std::string>* journal = nullptr;
void Note(const std::string& line) {
    if (journal) journal->push_back(line);
}

// Added after every layer, so its note for a phase follows that phase's work.
class PhaseMarker : public EngineSystem {
public:
    void OnPhase(FramePhase phase) override {
        static const char* names[] = {"Input", "Physics", "UIEvents", "Tweens", "Navigation", "Animation", "Render", "FrameEnd"};
        if (phase == FramePhase::Input) Note("time: frame " + std::to_string(Time::frameCount()));
        Note(std::string("after ") + names[static_cast<int>(phase)]);
    }
    void OnSceneUnloading(Scene& scene) override { Note("unloading " + scene.name()); }
    void OnSceneLoaded(Scene& scene) override { Note("loaded " + scene.name()); }
};

class Doomed : public Behaviour {
public:
    void OnDisable() override { Note("doomed: OnDisable"); }
    void OnDestroy() override { Note("doomed: OnDestroy"); }
};

class Late : public Behaviour {
public:
    void Start() override { Note(std::string("late: Start, pointer down ") + (Input::GetMouseButtonDown(0) ? "yes" : "no")); }
};

class Touched : public Behaviour {
public:
    void OnTriggerEnter(Collider&) override { Note("trigger: OnTriggerEnter"); }
};

class Button : public Behaviour, public IPointerDownHandler {
public:
    void OnPointerDown(const PointerEventData&) override { Note("ui: OnPointerDown"); }
};

// Drives the frame under test (frame 2) from its own steps.
class Watcher : public Behaviour {
public:
    Ref<GameObject> doomed;
    Ref<NavMeshAgent> walker;
    Vector3 walkerAtUpdate{0, 0, 0};

    void Start() override {
        StartCoroutine(Waits());
        // Started in frame 1, so it moves from frame 2 on; short enough to end at once.
        Tween::Move(transform(), Vector3(0, 0, 1), 0.001f).OnComplete([] { Note("tween: OnComplete"); });
        walker->SetDestination(walker->transform()->position() + Vector3(3, 0, 0));
    }
    void Update() override {
        if (Time::frameCount() != 2) return;
        Note("watcher: Update");
        walkerAtUpdate = walker->transform()->position();
        Destroy(doomed.get());
        SceneManager::LoadScene(1);
    }
    void LateUpdate() override {
        if (Time::frameCount() != 2) return;
        Note(std::string("watcher: LateUpdate, agent moved ") + (walker->transform()->position() != walkerAtUpdate ? "yes" : "no"));
    }
    void OnDestroy() override { Note("watcher: OnDestroy"); }
    Routine Waits() {
        co_await NextFrame();
        Note("routine: after NextFrame");
        co_await EndOfFrame();
        Note("routine: after EndOfFrame");
    }
};

TEST(FrameOrder, EveryStepOfOneFrameInOrder) {
    test::TestEngine engine{test::WithContent(test::FixtureContent("nav"))};
    engine->AddSystem<PhaseMarker>();
    engine->scenes().LoadNow(0);
    std::vector<std::string> log;
    journal = &log;

    GameObject* doomed = GameObject::Create("Doomed");
    doomed->AddComponent<Doomed>();
    auto* watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
    watcher->doomed = doomed;
    watcher->walker = SceneManager::GetActiveScene().FindByPath("Walker")->GetComponent<NavMeshAgent>();
    GameObject* pickup = GameObject::Create("Pickup");
    pickup->AddComponent<SphereCollider>()->isTrigger = true;
    pickup->AddComponent<Touched>();
    GameObject* visitor = GameObject::Create("Visitor");
    visitor->transform()->SetPosition({10, 0, 0});
    visitor->AddComponent<SphereCollider>();
    GameObject* canvas = RectTransform::CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->UpdateLayout();
    GameObject* button = RectTransform::CreateObject("Button", canvas->transform());
    static_cast<RectTransform*>(button->transform())->SetSizeDelta({2000, 4000});  // the whole screen
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    engine.Step();  // frame 1: the watcher starts its routine, its tween and the walk

    // Between the frames: a contact begins, a finger goes down, an object is made.
    visitor->transform()->SetPosition({0.5f, 0, 0});
    Input::Queue({InputEvent::Kind::Down, {540, 960}, {}, 0});
    GameObject::Create("Late")->AddComponent<Late>();
    log.clear();
    engine.Step();  // frame 2

    const std::vector<std::string> expected = {
        "time: frame 2",                         // 1. time
        "after Input",                           // 2. input
        "late: Start, pointer down yes",         // 3. first frames see this frame's input
        "trigger: OnTriggerEnter",               // 4. physics
        "after Physics",
        "ui: OnPointerDown",                     // 5. UI events
        "after UIEvents",
        "watcher: Update",                       // 6. Update
        "routine: after NextFrame",              // 7. routines
        "tween: OnComplete",                     // 8. tweens
        "after Tweens",
        "after Navigation",                      // 9. navigation
        "after Animation",                       // 10. animation, then LateUpdate
        "watcher: LateUpdate, agent moved yes",
        "after Render",                          // 11. render
        "routine: after EndOfFrame",             // 12. end of frame
        "doomed: OnDisable",                     // 13. destructions,
        "doomed: OnDestroy",
        "after FrameEnd",
        "unloading walk",                        //     then the scene change
        "watcher: OnDestroy",
        "loaded bare",
    };
    EXPECT_EQ(log, expected);
    journal = nullptr;
}

}  // namespace
}  // namespace bassline
