// Scene changes through the frame loop: at the end of the frame, in the background with
// progress, and objects kept across loads.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/component_registry.h"
#include "engine/core/behaviour.h"
#include "engine/scene/scene_manager.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Counts destructions over all instances. The count is static because the component is gone by the
// time a test looks.
class Counter : public Behaviour {
public:
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

// Gives each test its own content directory with three scenes and starts in the first, the only
// one that holds a Counter.
class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The position in this list is the build index: first is 0, second 1, third 2.
        Write("settings.json", R"({"scenes": ["first", "second", "third"]})");
        Write("scenes/first.json", R"({"objects": [{"name": "One", "components": [{"type": "Counter"}]}]})");
        Write("scenes/second.json", R"({"objects": [{"name": "Two"}, {"name": "TwoB"}]})");
        Write("scenes/third.json", R"({"objects": [{"name": "Three"}]})");
        // The files must be written before the engine opens the directory, and Counter must be
        // registered before the load below, because first.json names it.
        engine = std::make_unique<test::TestEngine>(test::EngineOnly(dir.path()));
        (*engine)->registry().Add<Counter>("Counter");
        // Tearing down an earlier test's engine can also destroy a Counter, so the count starts
        // afresh here.
        Counter::destroyed = 0;
        (*engine)->scenes().LoadNow(0);
    }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((dir / relative).parent_path());
        std::ofstream(dir / relative) << text;
    }
    // Declared before the engine, so the engine is destroyed while the directory object still
    // exists.
    test::ScratchDir dir;
    std::unique_ptr<test::TestEngine> engine;
};

TEST_F(SceneManagerTest, LoadSceneReplacesTheSceneAtTheEndOfTheFrame) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
    SceneManager::LoadScene(2);
    // LoadScene only files the request; nothing changes until the frame is stepped.
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
    engine->Step();
    EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().rootObjects().front()->name, "Three");
    EXPECT_EQ(Counter::destroyed, 1);
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressAndActivatesWhenDone) {
    auto op = SceneManager::LoadSceneAsync(1);
    std::vector<float> progress;
    // The limit of ten frames turns a load that never ends into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 10 && !op->isDone(); ++i) {
        // Sampled before the step, so the list starts at 0 and leaves out the final 1, which is
        // why the last entry must be below 1.
        progress.push_back(op->progress());
        EXPECT_EQ(SceneManager::activeSceneIndex(), 0) << "old scene stays until the load is done";
        engine->Step();
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.back(), 0.0f);
    EXPECT_LT(progress.back(), 1.0f);
}

TEST_F(SceneManagerTest, DontDestroyOnLoadKeepsARootAcrossLoads) {
    GameObject* kept = SceneManager::GetActiveScene().rootObjects().front();
    GameObject* child = GameObject::Create("Child", kept->transform());
    SceneManager::DontDestroyOnLoad(child);  // not a root: stays in its scene
    EXPECT_EQ(kept->scene(), &SceneManager::GetActiveScene());
    SceneManager::DontDestroyOnLoad(kept);
    // A Ref turns false once its object is destroyed, so it can be tested after the load where a
    // raw pointer could not.
    const Ref<GameObject> ref(kept);
    SceneManager::LoadScene(1);
    engine->Step();
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->scene()->isPersistent());
    // The child comes along with its root, although asking for the child alone had no effect.
    EXPECT_EQ(ref->transform()->GetChild(0)->gameObject(), child);
    EXPECT_EQ(Counter::destroyed, 0);
    EXPECT_NE(Scene::FindObjectOfType<Counter>(), nullptr);
}

// Only the set kept across loads is persistent; a scene file loaded from outside the build list
// (build index -1) is an ordinary scene whose objects go at the next load.
TEST_F(SceneManagerTest, ASceneOutsideTheBuildListIsNotPersistent) {
    Write("scenes/extra.json", R"({"objects": [{"name": "Extra"}]})");
    (*engine)->scenes().LoadFileNow("scenes/extra.json");
    Scene& extra = SceneManager::GetActiveScene();
    EXPECT_EQ(extra.buildIndex(), -1);
    EXPECT_FALSE(extra.isPersistent());
    EXPECT_TRUE((*engine)->scenes().persistentScene().isPersistent());
    // Taken while the scene is loaded; after the step only this Ref is consulted, not the scene
    // reference.
    const Ref<GameObject> object(extra.rootObjects().front());
    SceneManager::LoadScene(1);
    engine->Step();
    EXPECT_FALSE(object);
}

TEST_F(SceneManagerTest, AnIndexOutsideTheBuildListIsRefused) {
    // Valid indexes are 0 to 2. The scene that was active stays.
    SceneManager::LoadScene(7);
    engine->Step();
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
}

}  // namespace
}  // namespace bassline
