// Scene, template and asset files: building objects, references, and errors that name the fault.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/core/behaviour.h"
#include "engine/scene/scene_manager.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// The values matter to the wrapping case below: 4294967297 is 2^32 + 1, which cut to 32 bits would
// pass for wild.
enum class Mood : int32_t { calm = 0, wild = 1 };
BASSLINE_ENUM_NAMES(Mood, {"calm", Mood::calm}, {"wild", Mood::wild})

class Tuning : public DataAsset {
public:
    int32_t level = 0;
    // Left out of Visit, so it is no field of the file. It only counts OnEnable calls, to show
    // that an asset with two users is enabled once.
    int enables = 0;
    void OnEnable() override { ++enables; }
    template <class V>
    void Visit(V& v) {
        v("level", level);
    }
};

// A plain struct with no engine base class: having a Visit is what lets it be an element of a list
// field.
struct Slot {
    int32_t price = 0;
    Vector3 offset{0, 0, 0};
    template <class V>
    void Visit(V& v) {
        v("price", price);
        v("offset", offset);
    }
};

// Has a field of each kind these tests read from JSON, so a single component in the scene can
// exercise them all.
class Probe : public Behaviour {
public:
    int32_t count = 0;
    float speed = 0;
    std::string label;
    bool flag = false;
    Mood mood = Mood::calm;
    // All three are written as "@" paths to an object. The type of the Ref decides what is stored:
    // the object's Transform, its Probe, or the object itself.
    Ref<Transform> target;
    Ref<Probe> other;
    Ref<GameObject> thing;
    Ref<Tuning> tuning;
    Template spawn;
    std::vector<int32_t> list;
    std::vector<Slot> slots;
    Color tint;
    // The names given here are the JSON keys, and they come back in error messages as
    // "Probe.count" and so on.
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
    // The order of the scenes is their index: LoadNow(0) loads main and LoadNow(1) loads second.
    ContentFolder() { Write("settings.json", R"({"scenes": ["main", "second"]})"); }
    // Makes the parent folders first, since ofstream does not create them. An existing file is
    // replaced, which is how a case spoils a good one. The stream is a temporary, so the text is
    // flushed and closed before the call returns.
    void Write(const std::string& relative, const std::string& text) {
        const auto path = dir_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    test::ScratchDir dir_;
};

// The path in "thing" starts at the template's own root, Customer. In each copy it must lead to
// that copy's Model, whatever the copy is called and wherever it is placed.
const char* kTemplate = R"({
  "name": "Customer",
  "components": [{"type": "Probe", "label": "customer", "thing": "@Customer/Model"}],
  "children": [{"name": "Model", "transform": {"position": [0, 1, 0]}}]
})";

// Bar fills every kind of field except "thing", and its "@Club/Door" paths point to an object that
// comes later in the file. Door names the same asset as Bar, to show that it is shared. Regular is
// a template copy that gives the Probe a new count and leaves its label alone.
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
    // Writes a complete, valid set of content. The test of bad content calls it again for each
    // case, to undo the damage done by the case before.
    void SetUp() override {
        folder.Write("settings.json", R"({"scenes": ["main", "second"]})");
        folder.Write("templates/Customer.json", kTemplate);
        folder.Write("assets/Tuning.json", R"({"type": "Tuning", "level": 4})");
        folder.Write("scenes/main.json", kScene);
        folder.Write("scenes/second.json", R"({"objects": [{"name": "Other"}]})");
    }
    // Kept apart from SetUp so that a test can change or remove files before the engine exists.
    // Both types must be registered before a scene is loaded, because the JSON refers to them by
    // these names.
    void Start() {
        engine = std::make_unique<test::TestEngine>(test::EngineOnly(folder.path()));
        (*engine)->registry().Add<Probe>("Probe");
        (*engine)->registry().Add<Tuning>("Tuning");
    }
    // Declared before the engine, so it is destroyed after it and the files outlast their reader.
    ContentFolder folder;
    // Held by pointer so that one test can drop its engine and start another.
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
    // The rotation of 90 degrees about y turns forward from +z to +x.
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
    // The scene's Probe entry is merged into the one from the template: count is the scene's 7,
    // label is still the template's "customer".
    EXPECT_EQ(rp->count, 7);
    EXPECT_EQ(rp->label, "customer");
    EXPECT_EQ(rp->thing.get(), regular->transform()->Find("Model")->gameObject());

    // Instantiate at run time.
    GameObject* copy = Instantiate(p->spawn, Vector3(0, 0, 9), IdentityRotation());
    EXPECT_EQ(copy->name, "Customer(Clone)");
    EXPECT_EQ(copy->GetComponent<Probe>()->thing.get(), copy->transform()->Find("Model")->gameObject());
    // Model sits at (0, 1, 0) inside the template, so under a copy placed at z = 9 its world z is
    // 9.
    EXPECT_NEAR(copy->transform()->Find("Model")->position().z, 9.0f, 1e-5f);
}

struct BadCase {
    const char* what;
    const char* file;                 // relative file to overwrite
    std::string text;                 // its new content
    std::vector<std::string> shown;  // fragments the message must hold, at least one
};

// Objects each the only child of the one before, `depth` deep.
std::string NestedObjects(int depth) {
    // Opens all the objects, then closes them all, so the innermost has an empty list of children.
    // Each object adds two levels of JSON, itself and its "children" array, on top of the outer
    // two. 201 objects thus make 404 levels, which passes the limit of 512 and meets the object
    // limit of 200, while 10,000 objects hit the JSON limit first.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

TEST_F(ContentTest, BadContentNamesFileObjectAndField) {
    // The numbers are picked to fail at different stages. 1e400 is too big for a double, so
    // parsing itself fails. 1e39 fits a double but not a float, whose largest value is about
    // 3.4e38. 18446744073709551615 is 2^64 - 1, which would turn into -1 if it were simply cast to
    // a signed integer.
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
        {"malformed json", "scenes/main.json", R"({"objects": [)", {"main.json", "malformed JSON"}},
        // Numbers that do not fit, anywhere: the parse itself, then each kind of field.
        {"a number no double holds, in a scene", "scenes/main.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 1e400}]}]})", {"main.json", "number out of range"}},
        {"a number no double holds, in an asset", "assets/Tuning.json", R"({"type": "Tuning", "level": 1e400})",
         {"Tuning.json", "number out of range"}},
        {"a number no double holds, in the settings", "settings.json", R"({"scenes": ["main", "second"], "x": 1e400})",
         {"settings.json", "number out of range"}},
        {"an infinite float field", "scenes/main.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 1e39}]}]})", {"main.json", "'A'", "Probe.speed", "out of range"}},
        {"an infinite position", "scenes/main.json", R"({"objects": [{"name": "A", "transform": {"position": [0, 1e39, 0]}}]})",
         {"main.json", "'A'", "transform.position", "out of range"}},
        {"an integer that wraps to -1", "scenes/main.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 18446744073709551615}]}]})",
         {"main.json", "Probe.count", "18446744073709551615 out of range"}},
        {"an integer in a list that wraps", "scenes/main.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "list": [1, 18446744073709551615]}]}]})",
         {"main.json", "Probe.list[1]", "out of range"}},
        {"an enum by a number that wraps", "scenes/main.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mood": 4294967297}]}]})", {"main.json", "Probe.mood", "out of range"}},
        // Deep nesting: refused before anything is built, so nothing runs out of stack.
        {"objects nested 10,000 deep", "scenes/main.json", NestedObjects(10000), {"main.json", "nested more than 512 levels deep"}},
        {"objects nested 201 deep", "scenes/main.json", NestedObjects(201), {"main.json", "objects nest more than 200 deep"}},
        {"bad template body", "templates/Customer.json", R"({"name": "Customer", "components": [{"type": "Probe", "speed": true}]})",
         {"Customer.json", "'Customer'", "Probe.speed"}},
        {"bad asset field", "assets/Tuning.json", R"({"type": "Tuning", "level": "high"})", {"Tuning.json", "level", "integer"}},
        {"unknown object key", "scenes/main.json", R"({"objects": [{"name": "A", "colour": 1}]})", {"main.json", "'A'", "colour"}},
        {"nameless object", "scenes/main.json", R"({"objects": [{"children": []}]})", {"main.json", "every object needs a name"}},
    };
    for (const BadCase& c : cases) {
        ASSERT_FALSE(c.shown.empty()) << c.what;
        // The fixture has already run this once. It runs again so that each case starts from good
        // files and has just one fault, and the bad file goes in before the engine starts.
        SetUp();
        folder.Write(c.file, c.text);
        Start();
        try {
            // The scene refers to the template and the asset, so their errors show here too.
            if (std::string(c.file) != "scenes/main.json") {
                // A template or an asset is reached through a scene that names it, so this small
                // scene refers to both. It replaces main.json only when the fault is in another
                // file, or it would overwrite the fault.
                folder.Write("scenes/main.json",
                             R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": "template:Customer", "tuning": "asset:Tuning"}]}]})");
            }
            (*engine)->scenes().LoadNow(0);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": loaded without an error";
        } catch (const ContentError& e) {
            // Every fragment has to be in the message, in any order, so a message that names the
            // file but not the field fails.
            for (const std::string& fragment : c.shown) {
                ASSERT_FALSE(fragment.empty()) << c.what << ": an empty fragment matches anything";
                EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << c.what << ": " << e.what();
            }
        }
        // Checked after the exception and while the engine is still alive: a failed load must
        // leave the active scene without root objects.
        EXPECT_TRUE(SceneManager::GetActiveScene().rootObjects().empty()) << c.what << ": nothing half-built stays";
        // Without this, Start would build the next engine while the old one was still alive, since
        // the assignment destroys the old one only afterwards.
        engine.reset();
    }
}

TEST_F(ContentTest, MissingSceneFileIsAnError) {
    // The settings still list "second", so index 1 stays valid and it is the missing file that
    // makes the load fail.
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
