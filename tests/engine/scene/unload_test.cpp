// Objects made while scenes are being torn down.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Leaves something behind when it goes, as an effect spawned on destruction does.
class Leaver : public Behaviour {
public:
    static inline int leftovers = 0;
    void OnDestroy() override {
        ++leftovers;
        GameObject::Create("Leftover");
    }
};

// Takes a kept object with it when it goes.
class Dropper : public Behaviour {
public:
    Ref<GameObject> kept;
    void OnDestroy() override { Destroy(kept.get()); }
};

// Every object is freed, also ones made by OnDestroy of kept objects while scenes go.
TEST(UnloadTest, ObjectsMadeInOnDestroyWhileScenesGoAreFreed) {
    struct Case {
        const char* what;
        bool changeScene;  // else: shut the engine down
    };
    const Case cases[] = {{"engine shutdown", false}, {"scene change", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir dir;
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes/next.json") << R"({"objects": []})";
        const size_t live = Object::LiveCount();
        Leaver::leftovers = 0;
        {
            test::TestEngine engine{test::EngineOnly(dir.path())};
            GameObject* kept = GameObject::Create("Kept");
            kept->AddComponent<Leaver>();
            SceneManager::DontDestroyOnLoad(kept);
            GameObject* plain = GameObject::Create("Plain");
            plain->AddComponent<Leaver>();
            if (c.changeScene) plain->AddComponent<Dropper>()->kept = kept;
            engine.Step();
            if (c.changeScene) {
                engine.LoadFile("scenes/next.json");
                EXPECT_TRUE(SceneManager::GetActiveScene().rootObjects().empty());
            }
        }
        EXPECT_EQ(Leaver::leftovers, 2);
        EXPECT_EQ(Object::LiveCount(), live);
    }
}

}  // namespace
}  // namespace bassline
