// The state dump, which tools and tests read: its shape, and runs that repeat exactly.
#include "engine/store/state_dump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/runtime/command_line.h"
#include "engine/runtime/engine.h"
#include "engine/platform/file_io.h"
#include "engine/runtime/game_runner.h"
#include "engine/scene/scene_manager.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Draws from the engine's generator every frame and notes where the pointer is.
class Dice : public Behaviour {
public:
    int32_t roll = 0;
    float sum = 0;
    Vector2 pointer{0, 0};
    std::vector<int32_t> first;  // the first few rolls
    void Update() override {
        // Two draws are taken per frame, the integer before the float. Another draw, or a changed
        // order, would shift the numbers that follow.
        roll = Random::Range(0, 1000);
        sum += Random::value();
        pointer = Input::mousePosition();
        // Five rolls are enough to tell two seeds apart and keep the dump short however long the
        // run is.
        if (first.size() < 5) first.push_back(roll);
    }
    template <class V>
    void Visit(V& v) {
        // These names become the keys under the component in the dump, and the tests below look
        // the values up by them.
        v("roll", roll);
        v("sum", sum);
        v("pointer", pointer);
        v("first", first);
    }
};

// Points at other objects, one by one and as a list.
class Pointer : public Behaviour {
public:
    Ref<GameObject> target;
    std::vector<Ref<Transform>> targets;
    template <class V>
    void Visit(V& v) {
        v("target", target);
        v("targets", targets);
    }
};

// Same-named siblings get an index; the first keeps the plain name, and a sibling whose own name
// looks like an index keeps it too. References name the same unique paths.
TEST(StateDump, NoTwoObjectsShareAPathAndReferencesResolve) {
    test::TestEngine engine{test::EngineOnly()};
    engine->registry().Add<Pointer>("Pointer");
    // Scene 0 brings the root object "First", which therefore leads the expected paths.
    engine->scenes().LoadNow(0);
    GameObject* booth = GameObject::Create("Booth");
    std::vector<GameObject*> marked;  // each object carries its place in this list as its x
    auto make = [&](const std::string& name, GameObject* parent) {
        GameObject* o = GameObject::Create(name, parent ? parent->transform() : nullptr);
        // The size is read before the push, so x equals the object's index in the list. The
        // position is set in world space and each parent is placed before its children are made,
        // so no later move shifts a child's x.
        o->transform()->SetPosition({static_cast<float>(marked.size()), 0, 0});
        marked.push_back(o);
        return o;
    };
    GameObject* first = make("Stack", booth);
    GameObject* second = make("Stack", booth);
    make("Stack#2", booth);  // named so by its maker: it keeps the name
    make("Stack", booth);
    make("Note", first);
    make("Note", second);
    make("Note", second);
    make("Booth", nullptr);  // a second root of the same name
    GameObject* kept = make("Booth", nullptr);
    SceneManager::DontDestroyOnLoad(kept);  // and one among the persistent roots
    auto* pointer = GameObject::Create("Pointer")->AddComponent<Pointer>();
    // Index 6 is the second "Note" under the second "Stack", so the reference has to carry an
    // index at both levels of its path.
    pointer->target = marked[6];
    // The targets are added in list order, so targets[i] must lead to the object whose x is i.
    for (GameObject* o : marked) pointer->targets.emplace_back(o->transform());
    engine.Step();

    const nlohmann::json state = DumpState(engine.engine());
    std::map<std::string, double> xByPath;
    std::vector<std::string> paths;
    for (const auto& object : state["objects"]) {
        paths.push_back(object["path"]);
        // emplace reports false when the path is already in the map, which is how a shared path
        // shows up.
        EXPECT_TRUE(xByPath.emplace(object["path"], object["position"][0].get<double>()).second)
            << "two objects at " << object["path"];
    }
    // The second "Stack" would become "Stack#2", but a sibling already has that name, so it gets
    // #3 and the last one gets #4. Children follow their parent directly. The persistent root
    // comes last, after "Pointer", yet it is counted with the other roots of its name and so
    // becomes "Booth#3".
    EXPECT_EQ(paths, (std::vector<std::string>{"First", "Booth", "Booth/Stack", "Booth/Stack/Note", "Booth/Stack#3",
                                               "Booth/Stack#3/Note", "Booth/Stack#3/Note#2", "Booth/Stack#2",
                                               "Booth/Stack#4", "Booth#2", "Pointer", "Booth#3"}));
    // Index 10 is "Pointer" in the order checked above; an object added before it in this test
    // moves the index.
    const nlohmann::json& fields = state["objects"][10]["components"]["Pointer"];
    EXPECT_EQ(fields["target"], "@Booth/Stack#3/Note#2");
    ASSERT_EQ(fields["targets"].size(), marked.size());
    for (std::size_t i = 0; i < marked.size(); ++i) {
        const std::string reference = fields["targets"][i];
        ASSERT_EQ(reference.front(), '@');
        const auto found = xByPath.find(reference.substr(1));
        // An ASSERT rather than an EXPECT, because the next check dereferences the iterator.
        ASSERT_NE(found, xByPath.end()) << reference << " names no object of the dump";
        // The path existing is not enough: x must match as well, so a reference to the wrong one
        // of two same-named objects fails.
        EXPECT_EQ(found->second, static_cast<double>(i)) << reference << " names another object";
    }
}

TEST(StateDump, EveryObjectShowsItsPathActiveFlagPositionAndComponentFields) {
    test::TestEngine engine{test::EngineOnly()};
    engine->registry().Add<Dice>("Dice");
    engine->scenes().LoadNow(0);
    GameObject* club = GameObject::Create("Club");
    club->transform()->SetPosition({1, 0, 0});
    GameObject* bar = GameObject::Create("Bar", club->transform());
    bar->transform()->SetLocalPosition({0, 2, 3});
    // Only the first of the two components gets a roll, so the dump shows which of them keeps the
    // plain name and which becomes "Dice#2".
    bar->AddComponent<Dice>()->roll = 42;
    bar->AddComponent<Dice>();
    // Switched off before the first frame, so Update does not run: after three steps the roll is
    // still 42, the sum 0 and the list empty.
    bar->SetActive(false);
    engine.Step(3);

    const nlohmann::json state = DumpState(engine.engine());
    std::vector<std::string> keys;
    for (const auto& [key, value] : state.items()) keys.push_back(key);
    // nlohmann::json keeps object keys sorted by default, so this is alphabetical order and not
    // the order of writing.
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "objects", "scene", "time"}));
    EXPECT_EQ(state["frame"], 3);
    // Three frames at 60 per second make 0.05 seconds.
    EXPECT_NEAR(state["time"].get<double>(), 3.0 / 60.0, 1e-6);
    EXPECT_EQ(state["scene"], (nlohmann::json{{"index", 0}, {"name", "first"}}));

    std::vector<std::string> paths;
    for (const auto& object : state["objects"]) paths.push_back(object["path"]);
    EXPECT_EQ(paths, (std::vector<std::string>{"First", "Club", "Club/Bar"})) << "scene order, parents before children";
    // The position is the one in the world: the parent's (1, 0, 0) plus the local (0, 2, 3). The
    // empty list is spelled array() because empty braces would not give one.
    const nlohmann::json expected = {
        {"path", "Club/Bar"},
        {"active", false},
        {"position", {1.0, 2.0, 3.0}},
        {"components",
         {{"Dice", {{"roll", 42}, {"sum", 0.0}, {"pointer", {0.0, 0.0}}, {"first", nlohmann::json::array()}}},
          {"Dice#2", {{"roll", 0}, {"sum", 0.0}, {"pointer", {0.0, 0.0}}, {"first", nlohmann::json::array()}}}}},
    };
    EXPECT_EQ(state["objects"][2], expected);
    // An object without components still has the key, with an empty object as its value.
    EXPECT_EQ(state["objects"][0], (nlohmann::json{{"path", "First"}, {"active", true}, {"position", {0.0, 0.0, 0.0}},
                                                   {"components", nlohmann::json::object()}}));
}

// Two headless runs with the same seed and script give identical dumps; another seed changes
// the random draws. Every test that steers a player relies on this.
TEST(StateDump, AHeadlessRunRepeatsExactlyForASeed) {
    test::ScratchDir content;
    std::ofstream(content / "settings.json") << R"({"scenes": ["dice"]})";
    std::filesystem::create_directories(content / "scenes");
    std::ofstream(content / "scenes" / "dice.json") << R"({"objects": [{"name": "Table", "components": [{"type": "Dice"}]}]})";
    // Each line holds a time in seconds, an action and, for down and move, a position. The last
    // action comes at 0.7, inside the one-second run, so the pointer must end at (800, 100).
    std::ofstream(content / "taps.txt") << "0.1 down 100 200\n0.3 move 400 900\n0.5 up\n0.7 down 800 100\n";
    test::ScratchDir data;
    // The environment belongs to the whole process, so the variable is unset again after the third
    // run and later tests do not inherit it.
    setenv("BASSLINE_DATA_DIR", data.path().c_str(), 1);
    auto run = [&](uint32_t seed, const std::string& name) {
        CommandLine cl;
        cl.headless = true;
        cl.seconds = 1.0f;
        cl.seed = seed;
        cl.contentDir = content.path().string();
        cl.script = (content / "taps.txt").string();
        cl.dumpState = (data / name).string();
        // Each run gets its own engine, so Dice has to be registered anew each time for the scene
        // file to name it.
        EXPECT_EQ(RunGame(cl, [](Engine& engine) { engine.registry().Add<Dice>("Dice"); }), 0);
        return *ReadWholeFile(data / name);
    };
    const std::string first = run(7, "first.json");
    const std::string again = run(7, "again.json");
    const std::string other = run(8, "other.json");
    unsetenv("BASSLINE_DATA_DIR");

    // Whole file texts are compared, so even a difference in number formatting or key order would
    // fail.
    EXPECT_EQ(first, again);
    const auto dice = [](const std::string& dump) { return nlohmann::json::parse(dump)["objects"][0]["components"]["Dice"]; };
    EXPECT_EQ(dice(first)["pointer"], (nlohmann::json{800.0, 100.0})) << "the script was played";
    EXPECT_NE(dice(first)["first"], dice(other)["first"]) << "another seed, other draws";
    // The pointer comes from the script and not from the generator, so a new seed must leave it
    // alone.
    EXPECT_EQ(dice(first)["pointer"], dice(other)["pointer"]);
}

}  // namespace
}  // namespace bassline
