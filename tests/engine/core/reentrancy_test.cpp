// Life-cycle steps that reach other objects and behaviours while an object is being activated.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

std::vector<std::string>* journal = nullptr;

class Marker : public Behaviour {
public:
    void Awake() override {
        if (journal) journal->push_back("marker:Awake");
    }
    void OnEnable() override {
        if (journal) journal->push_back("marker:OnEnable");
    }
};

// Looks for the markers below it the way a parent gathers its parts.
class Finder : public Behaviour {
public:
    int foundInAwake = -1;
    int foundInOnEnable = -1;
    bool childActiveInAwake = false;
    void Awake() override {
        foundInAwake = static_cast<int>(gameObject()->GetComponentsInChildren<Marker>().size());
        if (transform()->childCount() > 0) childActiveInAwake = transform()->GetChild(0)->gameObject()->activeInHierarchy();
    }
    void OnEnable() override {
        foundInOnEnable = static_cast<int>(gameObject()->GetComponentsInChildren<Marker>().size());
    }
};

// Turns on a disabled sibling from its own Awake.
class Enabler : public Behaviour {
public:
    void Awake() override {
        if (auto* m = gameObject()->GetComponent<Marker>()) m->SetEnabled(true);
    }
};

class ReentrancyTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
};

// A parent's Awake and OnEnable see its active children as active, however the tree comes alive.
TEST_F(ReentrancyTest, ParentAwakeFindsComponentsOnItsActiveChildren) {
    test::ScratchDir dir;
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "settings.json") << R"({"scenes": ["main"]})";
    std::ofstream(dir / "scenes/main.json") << R"({"objects": [
      {"name": "Rack", "components": [{"type": "Finder"}], "children": [
        {"name": "A", "components": [{"type": "Marker"}]},
        {"name": "B", "children": [{"name": "C", "components": [{"type": "Marker"}]}]},
        {"name": "Off", "active": false, "components": [{"type": "Marker"}]}
      ]}
    ]})";
    test::TestEngine engine{test::EngineOnly(dir.path())};
    engine->registry().Add<Marker>("Marker");
    engine->registry().Add<Finder>("Finder");

    struct Case {
        const char* how;
        Finder* (*activate)();
    };
    const Case cases[] = {
        {"scene load",
         [] {
             Engine::Get().scenes().LoadNow(0);
             return SceneManager::GetActiveScene().FindByPath("Rack")->GetComponent<Finder>();
         }},
        {"SetActive(true) on an inactive parent",
         [] {
             GameObject* rack = GameObject::Create("Rack");
             rack->SetActive(false);
             auto* finder = rack->AddComponent<Finder>();
             GameObject::Create("A", rack->transform())->AddComponent<Marker>();
             GameObject* b = GameObject::Create("B", rack->transform());
             GameObject::Create("C", b->transform())->AddComponent<Marker>();
             GameObject* off = GameObject::Create("Off", rack->transform());
             off->SetActive(false);
             off->AddComponent<Marker>();
             rack->SetActive(true);
             return finder;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Finder* finder = c.activate();
        EXPECT_TRUE(finder->childActiveInAwake);
        EXPECT_EQ(finder->foundInAwake, 2);
        EXPECT_EQ(finder->foundInOnEnable, 2);
    }
}

TEST_F(ReentrancyTest, BehaviourEnabledByASiblingsAwakeGetsItsOwnAwakeFirst) {
    test::TestEngine engine{test::EngineOnly()};
    GameObject* go = GameObject::Create("Go");
    go->SetActive(false);
    go->AddComponent<Enabler>();
    go->AddComponent<Marker>()->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"marker:Awake", "marker:OnEnable"}));
}

// Moves an object while its tree is being destroyed.
class Mover : public Behaviour {
public:
    static inline int destroys = 0;
    Ref<GameObject> adopt;  // moved under this object; none: this object leaves its parent
    void OnDestroy() override {
        ++destroys;
        if (adopt)
            adopt->transform()->SetParent(transform());
        else
            transform()->SetParent(nullptr);
    }
};

// The hierarchy of an object being destroyed stays as it was: a child cannot leave it (it would
// stay behind half destroyed and get OnDestroy a second time), and a live object cannot be moved
// into it (it would be freed without ever being destroyed).
TEST_F(ReentrancyTest, HierarchyCannotChangeUnderAnObjectBeingDestroyed) {
    struct Case {
        const char* what;
        bool childLeaves;
    };
    const Case cases[] = {{"a child leaves in its OnDestroy", true}, {"a live object is moved in", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mover::destroys = 0;
        Ref<GameObject> child;
        Ref<GameObject> bystander;
        {
            test::TestEngine engine{test::EngineOnly()};
            GameObject* parent = GameObject::Create("Parent");
            child = GameObject::Create("Child", parent->transform());
            bystander = GameObject::Create("Bystander");
            auto* mover = (c.childLeaves ? child.get() : parent)->AddComponent<Mover>();
            if (!c.childLeaves) mover->adopt = bystander;
            engine.Step();
            Destroy(parent);
            engine.Step();
            EXPECT_FALSE(child) << "the child goes with its parent";
            ASSERT_TRUE(bystander) << "the live object is not freed with the destroyed tree";
            EXPECT_TRUE(bystander->activeInHierarchy());
            EXPECT_EQ(bystander->transform()->parent(), nullptr);
        }
        EXPECT_EQ(Mover::destroys, 1);
    }
}

}  // namespace
}  // namespace bassline
