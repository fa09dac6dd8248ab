#include "engine/store/kept_fields_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/content/field_writer.h"
#include "engine/core/behaviour.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/platform/file_io.h"
#include "engine/platform/wall_clock.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/state_dump.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// The fixture's kept type: "done", "count" and "speed" are kept (settings.json), "label" and
// "other" not.
class KeptFixture : public Behaviour {
public:
    std::string label;
    bool done = false;
    int count = 0;
    float speed = 1;
    int other = 0;
    int shared = 0;  // kept once for every level
    int countAtAwake = -1;
    int countAtStart = -1;
    int timesWorkedOut = 0;  // how often the dump's worked-out field was worked out

    void Awake() override { countAtAwake = count; }
    void Start() override { countAtStart = count; }

    template <class V>
    void Visit(V& v) {
        v("label", label);
        v("done", done);
        v("count", count);
        v("speed", speed);
        v("other", other);
        v("shared", shared);
        if constexpr (std::is_same_v<V, FieldWriter>) v.Computed("workedOut", [this] { return ++timesWorkedOut; });
    }
};

// Listed in settings.json with a field it does not have.
class TypoFixture : public Behaviour {
public:
    int value = 0;
    template <class V>
    void Visit(V& v) {
        v("value", value);
    }
};

class KeptFieldsStoreTest : public ::testing::Test {
protected:
    test::TestEngine engine{{.contentDir = test::FixtureContent("kept_fields")}};

    void SetUp() override { Register(); }

    void Register() {
        engine->registry().Add<KeptFixture>("KeptFixture");
        engine->registry().Add<TypoFixture>("TypoFixture");
    }
    void Restart() {
        engine.Restart();
        Register();
    }
    void LoadRoom(const std::string& slot = {}) {
        if (!slot.empty()) engine->scenes().SetNextSlot(slot);
        engine.LoadFile("scenes/room.json");
    }
    KeptFixture& At(const std::string& path, int index = 0) {
        int seen = 0;
        for (KeptFixture* k : Scene::FindObjectsOfType<KeptFixture>(true))
            if (k->gameObject()->Path() == path && seen++ == index) return *k;
        throw std::runtime_error("no KeptFixture at " + path);
    }
    std::filesystem::path StoreFile() const { return engine.dataDir() / KeptFieldsStore::FileName; }
    nlohmann::json StoreJson() const { return nlohmann::json::parse(*ReadWholeFile(StoreFile())); }
};

TEST_F(KeptFieldsStoreTest, ARestartRestoresKeptFieldsBeforeTheFirstFrame) {
    LoadRoom();
    EXPECT_EQ(engine->scenes().currentSlot(), "room");
    At("Room/Box").count = 7;
    At("Room/Box").done = true;
    At("Room/Box").other = 99;
    At("Room/Box").label = "changed";
    At("Room/Box", 1).count = 31;
    At("Room/Locked/Safe").count = 101;  // under an inactive object
    engine.Step();

    Restart();
    LoadRoom();
    KeptFixture& box = At("Room/Box");
    EXPECT_EQ(box.countAtAwake, 3) << "creation steps see the designer values";
    EXPECT_EQ(box.count, 7);
    EXPECT_TRUE(box.done);
    EXPECT_EQ(box.other, 4) << "not a kept field";
    EXPECT_EQ(box.label, "first") << "not a kept field";
    EXPECT_EQ(At("Room/Box", 1).count, 31) << "objects of the same path are kept apart";
    EXPECT_EQ(At("Room/Locked/Safe").count, 101);
    engine.Step();
    EXPECT_EQ(box.countAtStart, 7) << "restored before the first frame";
}

TEST_F(KeptFieldsStoreTest, WrittenAtSceneUnloadAndAtQuitWithoutAFrameEnd) {
    LoadRoom();
    At("Room/Box").count = 8;
    LoadRoom();  // the old scene unloads before the new one loads
    EXPECT_EQ(At("Room/Box").count, 8);

    At("Room/Box").count = 9;
    Restart();  // quits without stepping
    LoadRoom();
    EXPECT_EQ(At("Room/Box").count, 9);
}

TEST_F(KeptFieldsStoreTest, EachSlotStartsFromDesignerValues) {
    LoadRoom("level-1");
    EXPECT_EQ(engine->scenes().currentSlot(), "level-1");
    At("Room/Box").count = 11;
    engine.Step();

    LoadRoom("level-2");  // the next level, same scene file
    EXPECT_EQ(At("Room/Box").count, 3);
    At("Room/Box").count = 12;
    engine.Step();

    Restart();
    LoadRoom("level-1");
    EXPECT_EQ(At("Room/Box").count, 11);
    LoadRoom("level-2");
    EXPECT_EQ(At("Room/Box").count, 12);
    LoadRoom();  // slot "room": never written
    EXPECT_EQ(At("Room/Box").count, 3);
}

TEST_F(KeptFieldsStoreTest, NothingIsWrittenOnFramesWithoutChanges) {
    LoadRoom();
    engine.Step(5);
    EXPECT_FALSE(std::filesystem::exists(StoreFile())) << "designer values are not written";

    At("Room/Box").count = 5;
    engine.Step();
    ASSERT_TRUE(std::filesystem::exists(StoreFile())) << "a change after a quiet second is written at once";
    EXPECT_EQ(StoreJson()["slots"]["room"]["Room/Box"]["KeptFixture"], (nlohmann::json{{"done", false}, {"count", 5}, {"speed", 1.0}}));

    std::filesystem::remove(StoreFile());
    At("Room/Box").other = 6;  // not kept
    engine.Step(90);
    EXPECT_FALSE(std::filesystem::exists(StoreFile()));

    At("Room/Box").done = true;
    engine.Step();
    EXPECT_TRUE(std::filesystem::exists(StoreFile()));
    EXPECT_FALSE(std::filesystem::exists(StoreFile().string() + ".tmp"));
}

// The store looks at every tracked component each frame for its kept fields only: a run-time
// field worked out for the dump is never worked out for it, only when the dump asks.
TEST_F(KeptFieldsStoreTest, ItsLookEachFrameWorksOutNoRunTimeField) {
    LoadRoom();
    KeptFixture& box = At("Room/Box");
    for (int frame = 0; frame < 90; ++frame) {
        box.count = frame;  // a change each frame: written once a second
        engine.Step();
    }
    ASSERT_TRUE(std::filesystem::exists(StoreFile()));
    EXPECT_EQ(box.timesWorkedOut, 0);
    const nlohmann::json state = DumpState(engine.engine());
    EXPECT_EQ(box.timesWorkedOut, 1);
    bool found = false;
    for (const nlohmann::json& object : state["objects"])
        if (object["path"] == "Room/Box") found = object["components"]["KeptFixture"]["workedOut"] == 1;
    EXPECT_TRUE(found);
}

// A value changing every frame is written about once a second, not sixty times; what a kill
// loses is at most the last second, and hiding the game writes at once.
TEST_F(KeptFieldsStoreTest, ChangesEveryFrameAreWrittenOnceASecond) {
    LoadRoom();
    auto* store = engine->GetSystem<KeptFieldsStore>();
    KeptFixture& box = At("Room/Box");
    const int before = store->writeCount();
    int storedLag = 0;
    for (int frame = 1; frame <= 290; ++frame) {
        box.count = 1000 + frame;
        engine.Step();
        if (std::filesystem::exists(StoreFile()))
            storedLag = std::max(storedLag, box.count - StoreJson()["slots"]["room"]["Room/Box"]["KeptFixture"]["count"].get<int>());
    }
    EXPECT_EQ(store->writeCount() - before, 5) << "frames 1, 61, 121, 181 and 241";
    EXPECT_LT(storedLag, 60) << "the file is never more than a second behind";

    box.count = 7;
    engine.Step();
    EXPECT_NE(StoreJson()["slots"]["room"]["Room/Box"]["KeptFixture"]["count"], 7) << "within the second";
    engine->Hide();
    EXPECT_EQ(StoreJson()["slots"]["room"]["Room/Box"]["KeptFixture"]["count"], 7) << "hidden: written at once";
}

TEST_F(KeptFieldsStoreTest, ADamagedStoreIsSetAsideAndDesignerValuesAreUsed) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"not JSON", "{\"version\": 1, \"slots\": {\"room\": "},
        // Writing it back would recurse once per level and overflow the stack.
        {"a value nested 100,000 deep",
         R"({"version": 1, "slots": {"room": {"Room/Box": {"KeptFixture": {"count": )" + std::string(100000, '[') +
             std::string(100000, ']') + "}}}}}"},
        {"a number no double holds", R"({"version": 1, "slots": {"room": {"Room/Box": {"KeptFixture": {"count": 1e400}}}}})"},
        {"not an object", "[1, 2, 3]"},
        {"another version", R"({"version": 7, "slots": {}})"},
        {"a slot of the wrong shape", R"({"version": 1, "slots": {"room": {"Room/Box": 5}}})"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        for (const auto& entry : std::filesystem::directory_iterator(engine.dataDir())) std::filesystem::remove(entry);
        ASSERT_TRUE(WriteFileAtomic(StoreFile(), c.text));
        Debug::Capture log;
        LoadRoom();
        EXPECT_TRUE(log.Contains("Kept-fields file " + StoreFile().string() + " is damaged", LogLevel::Warning));
        EXPECT_EQ(At("Room/Box").count, 3);
        EXPECT_FALSE(std::filesystem::exists(StoreFile()));
        const std::filesystem::path aside = StoreFile().string() + ".damaged-1";
        ASSERT_TRUE(std::filesystem::exists(aside));
        EXPECT_EQ(*ReadWholeFile(aside), c.text);

        At("Room/Box").count = 4;  // the store works on from empty
        engine.Step();
        EXPECT_EQ(StoreJson()["slots"]["room"]["Room/Box"]["KeptFixture"]["count"], 4);
    }
}

TEST_F(KeptFieldsStoreTest, AValueThatNoLongerFitsLeavesThatComponentAtItsDesignerValues) {
    struct Case {
        const char* name;
        const char* stored;
    };
    for (Case c : {Case{"a string for an integer", R"({"done": true, "count": "seven"})"},
                   Case{"an integer that wraps to -1", R"({"done": true, "count": 18446744073709551615})"},
                   Case{"an integer beyond 32 bits", R"({"done": true, "count": 4294967296})"},
                   Case{"a float that reads as infinite", R"({"done": true, "speed": 1e39})"}}) {
        SCOPED_TRACE(c.name);
        Restart();
        ASSERT_TRUE(WriteFileAtomic(StoreFile(), std::string(R"({"version": 1, "slots": {"room": {"Room/Box": {"KeptFixture": )") +
                                                     c.stored + R"(}, "Room/Box#2": {"KeptFixture": {"count": 32, "retired": 1}}}}})"));
        Debug::Capture log;
        LoadRoom();
        EXPECT_TRUE(log.Contains("Kept fields not restored", LogLevel::Warning));
        EXPECT_FALSE(At("Room/Box").done) << "fields read before the bad one are undone";
        EXPECT_EQ(At("Room/Box").count, 3);
        EXPECT_EQ(At("Room/Box").speed, 1.0f);
        EXPECT_EQ(At("Room/Box", 1).count, 32) << "other objects are restored; unknown stored fields are ignored";
    }
}

TEST_F(KeptFieldsStoreTest, AFieldKeptForAllLevelsIsSharedBySlots) {
    LoadRoom("level-1");
    At("Room/Box").count = 11;
    At("Room/Box").shared = 5;
    engine.Step();

    LoadRoom("level-2");
    EXPECT_EQ(At("Room/Box").count, 3) << "the per-level field starts from its designer value";
    EXPECT_EQ(At("Room/Box").shared, 5) << "the all-levels field follows the player";
    At("Room/Box").shared = 6;
    At("Room/Box").count = 12;

    Restart();
    LoadRoom("level-1");
    EXPECT_EQ(At("Room/Box").count, 11);
    EXPECT_EQ(At("Room/Box").shared, 6) << "the later level's change reaches the earlier level";
    const nlohmann::json store = StoreJson();
    EXPECT_EQ(store["slots"][KeptFieldsStore::AllLevelsSlot]["Room/Box"]["KeptFixture"],
              (nlohmann::json{{"shared", 6}}));
    EXPECT_FALSE(store["slots"]["level-1"]["Room/Box"]["KeptFixture"].contains("shared"));
}

// Every write stamps the scene's slot with the wall clock, and unload and quit write the stamp
// even when nothing changed: the stamp says when the level was last seen. A scene reads the
// stamp its slot had when it loaded, whatever is written after.
TEST_F(KeptFieldsStoreTest, WritesStampTheSlotWithTheWallClock) {
    const auto stampOf = [this](const std::string& slot) { return StoreJson()["writtenAt"][slot]; };
    const double before = WallClock(0).Now();
    LoadRoom("level-1");
    LoadRoom("level-2");  // level-1 unloads: written with nothing changed
    ASSERT_TRUE(stampOf("level-1").is_number_integer());
    EXPECT_GE(stampOf("level-1").get<double>(), std::floor(before));
    EXPECT_LE(stampOf("level-1").get<double>(), WallClock(0).Now());
    EXPECT_FALSE(StoreJson()["writtenAt"].contains("level-2")) << "not written yet";

    Restart();  // quit with level-2 loaded: its stamp is written
    EXPECT_TRUE(StoreJson()["writtenAt"].contains("level-2"));
    nlohmann::json store = StoreJson();
    store["writtenAt"]["level-1"] = 1000;
    store["writtenAt"]["level-2"] = "yesterday";
    ASSERT_TRUE(WriteFileAtomic(StoreFile(), store.dump()));
    Restart();  // no scene loaded: nothing to write
    auto* kept = engine->GetSystem<KeptFieldsStore>();
    struct Case {
        const char* slot;
        KeptFieldsStore::WrittenAt::Kind kind;
    };
    for (const Case c : {Case{"level-1", KeptFieldsStore::WrittenAt::Kind::Seconds},
                         Case{"level-2", KeptFieldsStore::WrittenAt::Kind::NotANumber},
                         Case{"level-3", KeptFieldsStore::WrittenAt::Kind::None}}) {
        LoadRoom(c.slot);
        EXPECT_EQ(kept->slotWrittenAtLoad().kind, c.kind) << c.slot;
        if (c.kind != KeptFieldsStore::WrittenAt::Kind::Seconds) continue;
        EXPECT_EQ(kept->slotWrittenAtLoad().seconds, 1000);
        At("Room/Box").count = 5;
        engine.Step();
        EXPECT_GT(stampOf("level-1").get<double>(), 1000) << "a frame's write stamps too";
        EXPECT_EQ(kept->slotWrittenAtLoad().seconds, 1000) << "the stamp at load stays";
    }
    // Slots forgotten lose their stamps with them.
    kept->ForgetSlots([](const std::string& slot) { return slot == "level-2"; });
    At("Room/Box").count = 6;
    engine.Step(61);
    EXPECT_FALSE(StoreJson()["writtenAt"].contains("level-2"));
    EXPECT_TRUE(StoreJson()["writtenAt"].contains("level-3"));
}

TEST(KeptFieldsSettings, AFieldInBothListsIsRefused) {
    test::ScratchDir content;
    std::ofstream(content / "settings.json")
        << R"({"keptFields": {"KeptFixture": ["count"]}, "keptFieldsAllLevels": {"KeptFixture": ["count"]}})";
    try {
        test::TestEngine engine{{.contentDir = content.path()}};
        FAIL() << "expected a ContentError at start-up";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.field(), "keptFieldsAllLevels.KeptFixture");
    }
}

TEST_F(KeptFieldsStoreTest, ListedTypesAndFieldsThatDoNotExistAreWarnedOnceAtStart) {
    Debug::Capture log;
    LoadRoom();  // neither type is in this scene: the list is checked as a whole
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("no type \"NotRegisteredType\" is registered", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("TypoFixture has no field \"nosuchfield\"", LogLevel::Warning));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    engine.LoadFile("scenes/typo.json");
    LoadRoom();
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "once per engine";
}

TEST(KeptFieldsSettings, ABadListNamesTheSettingsFile) {
    test::ScratchDir content;
    std::ofstream(content / "settings.json") << R"({"keptFields": {"KeptFixture": "count"}})";
    try {
        test::TestEngine engine{{.contentDir = content.path()}};
        FAIL() << "expected a ContentError at start-up";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.field(), "keptFields.KeptFixture");
        EXPECT_NE(std::string(e.what()).find("settings.json"), std::string::npos);
    }
}

}  // namespace
}  // namespace bassline
