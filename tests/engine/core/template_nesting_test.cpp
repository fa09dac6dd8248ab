// Templates placed inside templates.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

void Write(const test::ScratchDir& dir, const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((dir / relative).parent_path());
    std::ofstream(dir / relative) << text;
}

// A template that contains a copy of itself, directly or through another, can never be built:
// loading it is a content error naming the template, not an endless descent.
TEST(TemplateNestingTest, TemplateThatContainsItselfIsAContentError) {
    struct Case {
        const char* what;
        const char* loop;
        const char* other;  // null: no second template
    };
    const Case cases[] = {
        {"directly", R"({"name": "Loop", "children": [{"name": "Inner", "template": "template:Loop"}]})", nullptr},
        {"through another", R"({"name": "Loop", "children": [{"name": "Inner", "template": "template:Other"}]})",
         R"({"name": "Other", "children": [{"name": "Back", "template": "template:Loop"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir dir;
        Write(dir, "settings.json", R"({"scenes": ["main"]})");
        Write(dir, "scenes/main.json", R"({"objects": [{"name": "Club", "template": "template:Loop"}]})");
        Write(dir, "templates/Loop.json", c.loop);
        if (c.other) Write(dir, "templates/Other.json", c.other);
        test::TestEngine engine{test::EngineOnly(dir.path())};
        const size_t live = Object::LiveCount();
        try {
            engine->scenes().LoadNow(0);
            ADD_FAILURE() << "loaded a template that contains itself";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("Loop"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("contains itself"), std::string::npos) << e.what();
        }
        EXPECT_EQ(Object::LiveCount(), live) << "the half-built tree is freed";
    }
}

class Spawner : public Behaviour {
public:
    Template spawn;
    template <class V>
    void Visit(V& v) {
        v("spawn", spawn);
    }
};

// Placing a template twice side by side, or naming a template by a field from inside a copy of
// it, is no loop.
TEST(TemplateNestingTest, TemplatesThatOnlyMeetWithoutContainingThemselvesLoad) {
    struct Case {
        const char* what;
        const char* club;
        const char* other;
        const char* expectPath;
    };
    const Case cases[] = {
        {"placed twice side by side",
         R"({"name": "Club", "children": [{"name": "A", "template": "template:Stool"}, {"name": "B", "template": "template:Stool"}]})",
         R"({"name": "Stool", "children": [{"name": "Seat"}]})", "Club/B/Seat"},
        {"named by a field of a template that places it",
         R"({"name": "Club", "components": [{"type": "Spawner", "spawn": "template:Stool"}]})",
         R"({"name": "Stool", "children": [{"name": "Seat", "template": "template:Club"}]})", "Club"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir dir;
        Write(dir, "settings.json", R"({"scenes": ["main"]})");
        Write(dir, "scenes/main.json", R"({"objects": [{"name": "Club", "template": "template:Club"}]})");
        Write(dir, "templates/Club.json", c.club);
        Write(dir, "templates/Stool.json", c.other);
        test::TestEngine engine{test::EngineOnly(dir.path())};
        engine->registry().Add<Spawner>("Spawner");
        engine->scenes().LoadNow(0);
        EXPECT_NE(SceneManager::GetActiveScene().FindByPath(c.expectPath), nullptr);
    }
}

// Creates a copy of its template as soon as it is created, as a pool filling itself would.
class EagerSpawner : public Behaviour {
public:
    Template spawn;
    void Awake() override {
        if (spawn) Instantiate(spawn, transform());
    }
    template <class V>
    void Visit(V& v) {
        v("spawn", spawn);
    }
};

// A template whose spawner names the template itself loads (the field is no containment) but
// would create copies of itself without end: the run refuses it as content.
TEST(TemplateNestingTest, ATemplateThatCreatesItselfAtRunTimeIsAContentError) {
    test::ScratchDir dir;
    Write(dir, "settings.json", R"({"scenes": ["main"]})");
    Write(dir, "scenes/main.json", R"({"objects": [{"name": "Club", "template": "template:Eager"}]})");
    Write(dir, "templates/Eager.json", R"({"name": "Eager", "components": [{"type": "EagerSpawner", "spawn": "template:Eager"}]})");
    test::TestEngine engine{test::EngineOnly(dir.path())};
    engine->registry().Add<EagerSpawner>("EagerSpawner");
    try {
        engine->scenes().LoadNow(0);
        ADD_FAILURE() << "created copies without end";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Eager.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("does it create itself"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace bassline
