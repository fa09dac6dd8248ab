// Scene, template and asset files: building objects, references, and errors that name the fault.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/core/behaviour.h"
#include "engine/scene/scene_manager.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

enum class Mood : int32_t { calm = 0, wild = 1 };
BASSLINE_ENUM_NAMES(Mood, {"calm", Mood::calm}, {"wild", Mood::wild})

class Tuning : public DataAsset {
public:
    int32_t level = 0;
    int enables = 0;
    void OnEnable() override { ++enables; }
    template <class V>
    void Visit(V& v) {
        v("level", level);
    }
};

struct Slot {
    int32_t price = 0;
    Vector3 offset{0, 0, 0};
    template <class V>
    void Visit(V& v) {
        v("price", price);
        v("offset", offset);
    }
};

class Probe : public Behaviour {
public:
    int32_t count = 0;
    float speed = 0;
    std::string label;
    bool flag = false;
    Mood mood = Mood::calm;
    Ref<Transform> target;
    Ref<Probe> other;
    Ref<GameObject> thing;
    Ref<Tuning> tuning;
    Template spawn;
    std::vector<int32_t> list;
    std::vector<Slot> slots;
    Color tint;
    template <class V>
    void Visit(V& v) {
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("flag", flag);
        v("mood", mood);
        v("target", target);
        v("other", other);
        v("thing", thing);
        v("tuning", tuning);
        v("spawn", spawn);
        v("list", list);
        v("slots", slots);
        v("tint", tint);
    }
};

// A content folder written for one test.
class ContentFolder {
public:
    ContentFolder() { Write("settings.json", R"({"scenes": ["main", "second"]})"); }
    void Write(const std::string& relative, const std::string& text) {
        const auto path = dir_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    test::ScratchDir dir_;
};

const char* kTemplate = R"({
  "name": "Customer",
  "components": [{"type": "Probe", "label": "customer", "thing": "@Customer/Model"}],
  "children": [{"name": "Model", "transform": {"position": [0, 1, 0]}}]
})";

const char* kScene = R"({"objects": [
  {"name": "Club", "children": [
    {"name": "Bar", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
     "components": [{"type": "Probe", "count": 3, "speed": 1.5, "label": "bar", "flag": true, "mood": "wild",
                     "target": "@Club/Door", "other": "@Club/Door", "tuning": "asset:Tuning",
                     "spawn": "template:Customer", "list": [1, 2], "slots": [{"price": 5, "offset": [0, 1, 0]}],
                     "tint": "#ff0000"}]},
    {"name": "Door", "components": [{"type": "Probe", "tuning": "asset:Tuning"}]},
    {"name": "Regular", "template": "template:Customer", "transform": {"position": [5, 0, 0]},
     "components": [{"type": "Probe", "count": 7}]}
  ]}
]})";

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("templates/Customer.json", kTemplate);
        folder.Write("assets/Tuning.json", R"({"type": "Tuning", "level": 4})");
        folder.Write("scenes/main.json", kScene);
        folder.Write("scenes/second.json", R"({"objects": [{"name": "Other"}]})");
    }
    void Start() {
        engine = std::make_unique<test::TestEngine>(test::EngineOnly(folder.path()));
        (*engine)->registry().Add<Probe>("Probe");
        (*engine)->registry().Add<Tuning>("Tuning");
    }
    ContentFolder folder;
    std::unique_ptr<test::TestEngine> engine;
};

TEST_F(ContentTest, BuildsObjectsFieldsReferencesTemplatesAndAssets) {
    Start();
    (*engine)->scenes().LoadNow(0);
    Scene& scene = SceneManager::GetActiveScene();
    EXPECT_EQ(scene.name(), "main");
    GameObject* bar = scene.FindByPath("Club/Bar");
    GameObject* door = scene.FindByPath("Club/Door");
    ASSERT_TRUE(bar && door);
    auto* p = bar->GetComponent<Probe>();
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_EQ(p->label, "bar");
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->mood, Mood::wild);
    EXPECT_EQ(p->target.get(), door->transform());
    EXPECT_EQ(p->other.get(), door->GetComponent<Probe>());
    EXPECT_EQ(p->list, (std::vector<int32_t>{1, 2}));
    ASSERT_EQ(p->slots.size(), 1u);
    EXPECT_EQ(p->slots[0].price, 5);
    EXPECT_EQ(p->tint, Color(1, 0, 0, 1));
    EXPECT_NEAR(bar->transform()->forward().x, 1.0f, 1e-5f);
    // One asset, shared, enabled once.
    ASSERT_TRUE(p->tuning);
    EXPECT_EQ(p->tuning.get(), door->GetComponent<Probe>()->tuning.get());
    EXPECT_EQ(p->tuning->level, 4);
    EXPECT_EQ(p->tuning->enables, 1);

    // A template copy placed in the scene, its own reference pointing inside the copy.
    GameObject* regular = scene.FindByPath("Club/Regular");
    ASSERT_TRUE(regular);
    auto* rp = regular->GetComponent<Probe>();
    EXPECT_EQ(rp->count, 7);
    EXPECT_EQ(rp->label, "customer");
    EXPECT_EQ(rp->thing.get(), regular->transform()->Find("Model")->gameObject());

    // Instantiate at run time.
    GameObject* copy = Instantiate(p->spawn, Vector3(0, 0, 9), IdentityRotation());
    EXPECT_EQ(copy->name, "Customer(Clone)");
    EXPECT_EQ(copy->GetComponent<Probe>()->thing.get(), copy->transform()->Find("Model")->gameObject());
    EXPECT_NEAR(copy->transform()->Find("Model")->position().z, 9.0f, 1e-5f);
}

struct BadCase {
    const char* what;
    const char* file;     // relative file to overwrite
    const char* text;     // its new content
    const char* shown[3];  // fragments the message must hold
};

TEST_F(ContentTest, BadContentNamesFileObjectAndField) {
    const BadCase cases[] = {
        {"unknown type", "scenes/main.json", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         {"main.json", "A/B", "Nope"}},
        {"unknown field", "scenes/main.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "cuont": 1}]}]})",
         {"main.json", "'A'", "Probe.cuont"}},
        {"wrong field type", "scenes/main.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "three"}]}]})",
         {"main.json", "'A'", "Probe.count"}},
        {"float for an int", "scenes/main.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 1.5}]}]})",
         {"main.json", "'A'", "Probe.count"}},
        {"bad enum name", "scenes/main.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mood": "sleepy"}]}]})",
         {"main.json", "Probe.mood", "sleepy"}},
        {"path to nothing", "scenes/main.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "@A/Missing"}]}]})",
         {"main.json", "Probe.target", "@A/Missing"}},
        {"component missing on target", "scenes/main.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "@B"}]}, {"name": "B"}]})",
         {"main.json", "Probe.other", "no component"}},
        {"missing template", "scenes/main.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": "template:Ghost"}]}]})",
         {"main.json", "Probe.spawn", "Ghost"}},
        {"missing asset", "scenes/main.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tuning": "asset:Ghost"}]}]})",
         {"main.json", "Probe.tuning", "Ghost"}},
        {"malformed json", "scenes/main.json", R"({"objects": [)", {"main.json", "malformed", ""}},
        {"bad template body", "templates/Customer.json", R"({"name": "Customer", "components": [{"type": "Probe", "speed": true}]})",
         {"Customer.json", "'Customer'", "Probe.speed"}},
        {"bad asset field", "assets/Tuning.json", R"({"type": "Tuning", "level": "high"})", {"Tuning.json", "level", "integer"}},
        {"unknown object key", "scenes/main.json", R"({"objects": [{"name": "A", "colour": 1}]})", {"main.json", "'A'", "colour"}},
        {"nameless object", "scenes/main.json", R"({"objects": [{"children": []}]})", {"main.json", "name", ""}},
    };
    for (const BadCase& c : cases) {
        SetUp();
        folder.Write(c.file, c.text);
        Start();
        try {
            // The scene refers to the template and the asset, so their errors show here too.
            if (std::string(c.file) != "scenes/main.json") {
                folder.Write("scenes/main.json",
                             R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": "template:Customer", "tuning": "asset:Tuning"}]}]})");
            }
            (*engine)->scenes().LoadNow(0);
            ADD_FAILURE() << c.what << ": loaded without an error";
        } catch (const ContentError& e) {
            for (const char* fragment : c.shown)
                EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_TRUE(SceneManager::GetActiveScene().rootObjects().empty()) << c.what << ": nothing half-built stays";
        engine.reset();
    }
}

TEST_F(ContentTest, MissingSceneFileIsAnError) {
    std::filesystem::remove(folder.path() / "scenes/second.json");
    Start();
    try {
        (*engine)->scenes().LoadNow(1);
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("second.json"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("not found"), std::string::npos);
    }
}

}  // namespace
}  // namespace bassline
