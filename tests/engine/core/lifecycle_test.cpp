// The life cycle of behaviours and objects through the real frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Checks when the engine calls the life-cycle steps of behaviours, by comparing a written record
// with the expected order. Recorder and the other test behaviours append to it through journal,
// which the fixture points at its own log for the length of a test. A test builds objects, runs
// frames with engine.Step() and compares the log, clearing it where only the newest entries
// matter. Others follow Refs past destruction, count the world's frame lists or search the
// hierarchy.
std::vector<std::string>* journal = nullptr;

std::string nextTag = "r";  // the tag of the next Recorder; Awake runs inside AddComponent

class Recorder : public Behaviour {
public:
    // Read during construction, before Awake can run, so a test sets nextTag ahead of
    // AddComponent. Assigning tag afterwards renames only the later entries, unless the owner is
    // inactive and Awake is still to come.
    std::string tag = nextTag;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& step) {
        if (journal) journal->push_back(tag + ":" + step);
    }
};

// Creates a new object during its first Update.
class Spawner : public Behaviour {
public:
    bool spawned = false;
    void Update() override {
        if (journal) journal->push_back("spawner:Update");
        if (spawned) return;
        spawned = true;
        nextTag = "late";
        GameObject::Create("Late")->AddComponent<Recorder>();
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal = &log;
        nextTag = "r";
    }
    // Members are destroyed in reverse order, so log goes before engine. Clearing journal here
    // keeps steps that run during the engine's teardown from writing into a dead vector.
    void TearDown() override { journal = nullptr; }
    test::TestEngine engine{test::EngineOnly()};
    std::vector<std::string> log;
};

TEST_F(LifecycleTest, CreationActivationFirstFrameEveryFrame) {
    GameObject* go = GameObject::Create("A");
    nextTag = "a";
    go->AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    log.clear();
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:Update"}));
    log.clear();
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Update"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateWaitsForTheNextFrame) {
    GameObject::Create("S")->AddComponent<Spawner>();
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"spawner:Update", "late:Awake", "late:OnEnable"}));
    log.clear();
    engine.Step();
    // The newcomer's Start comes ahead of all Updates in the frame, even that of the older
    // spawner; the Updates then follow in order of creation.
    EXPECT_EQ(log, (std::vector<std::string>{"late:Start", "spawner:Update", "late:Update"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child", parent->transform());
    child->AddComponent<Recorder>()->tag = "c";
    engine.Step();
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    // Switching off and on before any frame gives another OnDisable and OnEnable but no second
    // Awake, and the pending Start still runs just once.
    parent->SetActive(false);
    parent->SetActive(true);
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnEnable", "c:Start", "c:Update"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsAwakeButNoStartUntilEnabled) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    go->SetActive(true);
    engine.Step();
    // Awake follows the object's activation, while OnEnable, Start and Update also need the
    // behaviour itself to be enabled.
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake"}));
    r->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update"}));
}

TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrameAndRefsTurnNull) {
    GameObject* go = GameObject::Create("A");
    GameObject* child = GameObject::Create("Child", go->transform());
    go->AddComponent<Recorder>()->tag = "a";
    Ref<GameObject> ref(go);
    Ref<GameObject> childRef(child);
    Ref<Recorder> componentRef(go->GetComponent<Recorder>());
    engine.Step();
    log.clear();
    Destroy(go);
    EXPECT_TRUE(ref);  // still answers until the end of the frame
    EXPECT_EQ(ref->name, "A");
    engine.Step();
    // The object still gets its Update in the frame that ends it; OnDisable and OnDestroy come
    // after.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Update", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
}

TEST_F(LifecycleTest, RefsStayNullWhenTheSlotIsReused) {
    Ref<GameObject> old(GameObject::Create("Old"));
    const uint32_t slot = old->handleIndex();
    Destroy(old.get());
    engine.Step();
    GameObject* reusing = nullptr;
    // The freed slot need not be the next one given out. The fresh objects stay alive, so each try
    // takes a different slot.
    for (int i = 0; i < 16 && !reusing; ++i) {
        GameObject* fresh = GameObject::Create("Fresh");
        if (fresh->handleIndex() == slot) reusing = fresh;
    }
    ASSERT_NE(reusing, nullptr) << "the freed slot is handed out again";
    EXPECT_FALSE(old) << "the old handle does not name the new object in its slot";
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(reusing));
}

// Behaviours with no frame call of their own, one of each, and kinds that have one.
class Quiet : public Behaviour {};
class LateNote : public Behaviour {
public:
    void LateUpdate() override { journal->push_back("late-note:LateUpdate"); }
};
class RecorderKind : public Recorder {};  // Recorder's own Update, inherited
// The override is private, yet the engine reaches it through Behaviour, so telling which kinds
// have a frame call must not depend on access.
class PrivateUpdate : public Behaviour {
    void Update() override { journal->push_back("private:Update"); }
};

TEST_F(LifecycleTest, FramePassesVisitOnlyBehavioursWithAFrameCallOfTheirOwn) {
    World& world = engine->world();
    const size_t updaters = world.updaterCount();
    const size_t lateUpdaters = world.lateUpdaterCount();
    engine->registry().Add<Quiet>("Quiet");
    GameObject* go = GameObject::Create("Mixed");
    for (int i = 0; i < 50; ++i) go->AddComponent<Quiet>();
    for (int i = 0; i < 50; ++i)  // as content makes them
        go->AddComponent(std::unique_ptr<Component>(static_cast<Component*>(engine->registry().Find("Quiet")->create().release())));
    // Takes the raw pointer out of the registry's owner and wraps it again as a Component, so that
    // ownership passes on to AddComponent.
    nextTag = "a";
    go->AddComponent<Recorder>();
    go->AddComponent<LateNote>();
    nextTag = "b";
    go->AddComponent<RecorderKind>();
    go->AddComponent<PrivateUpdate>();
    // Recorder, RecorderKind and PrivateUpdate make three; the hundred Quiets add none, whichever
    // way they were made.
    EXPECT_EQ(world.updaterCount(), updaters + 3);
    EXPECT_EQ(world.lateUpdaterCount(), lateUpdaters + 1);
    log.clear();
    engine.Step();
    // The passes run one after another: both Starts, then the Updates, then LateUpdate, which is
    // last although LateNote was added before b.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "b:Start", "a:Update", "b:Update", "private:Update",
                                             "late-note:LateUpdate"}));

    // Freed ones leave every list; the order of the rest holds through the lists' compaction.
    Destroy(go->GetComponent<Recorder>());
    for (int i = 0; i < 400; ++i) GameObject::Create("Extra")->AddComponent<Quiet>();
    engine.Step();
    EXPECT_EQ(world.updaterCount(), updaters + 2);
    for (Quiet* q : Scene::FindObjectsOfType<Quiet>()) {
        // The object under test must survive with its other behaviours, so a Quiet on it is
        // destroyed alone, while an Extra goes as a whole.
        if (q->gameObject() == go) Destroy(q);
        else Destroy(q->gameObject());
    }
    // This step carries out the destroys; the next one, after the clear, shows the order that is
    // left.
    engine.Step();
    log.clear();
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"b:Update", "private:Update", "late-note:LateUpdate"}));
    EXPECT_EQ(world.lateUpdaterCount(), lateUpdaters + 1);
}

TEST_F(LifecycleTest, ComponentsAreFoundByTypeThroughTheHierarchy) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root->transform());
    GameObject* leaf = GameObject::Create("Leaf", mid->transform());
    auto* r = leaf->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    EXPECT_EQ(root->GetComponentInChildren<Behaviour>(), r);  // derived types match
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), r);
    // Turning off mid makes leaf inactive too, though leaf's own flag is untouched. Default
    // searches then skip it, and passing true includes it again.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(Scene::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(Scene::FindObjectsOfType<Recorder>(true).size(), 1u);
    EXPECT_EQ(leaf->Path(), "Root/Mid/Leaf");
}

}  // namespace
}  // namespace bassline
