// Bad input the game meets: a pool manager without its templates, a kept upgrade level far
// beyond what a player can buy, a level counter at its highest value. Each row is refused with
// a clear message or carried on soundly; nothing crashes, stalls or wraps.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/content_error.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/platform/file_io.h"
#include "engine/store/kept_fields_store.h"
#include "engine/store/preference_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/debug/debug_overlay.h"
#include "game/economy/money_manager.h"
#include "game/events/event_manager.h"
#include "game/flow/game_manager.h"
#include "game/growth/unlockable.h"
#include "game/growth/upgradeable.h"
#include "game/growth/upgradeable_ui.h"
#include "game/staff/worker_state_manager.h"
#include "game/stations/bartender.h"
#include "game/ui/ui_manager.h"
#include "support/game/opened_club.h"
#include "support/injected_pointer.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

namespace fs = std::filesystem;

using test::Find;

// A content folder with one scene holding a pool manager with the given fields.
struct PoolContent {
    test::ScratchDir dir;
    explicit PoolContent(const std::string& fields) {
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
        std::ofstream(dir / "settings.json") << "{}";
        std::ofstream(dir / "templates" / "Customer.json") << R"({"name": "Customer"})";
        std::ofstream(dir / "templates" / "Money.json") << R"({"name": "Money"})";
        std::ofstream(dir / "scenes" / "pools.json")
            << R"({"objects": [{"name": "Pools", "components": [{"type": "PoolManager", )" << fields << "}]}]}";
    }
};

TEST(BadInput, APoolManagerWithoutItsTemplatesIsAContentErrorNamingTheField) {
    struct Case {
        const char* fields;
        const char* named;  // the field the error names; null: the scene loads
    };
    for (Case c : {Case{R"("moneyTemplate": "template:Money", "customerPoolSize": 2)", "PoolManager.customerTemplate"},
                   Case{R"("customerTemplate": null, "moneyTemplate": "template:Money")", "PoolManager.customerTemplate"},
                   Case{R"("customerTemplate": "template:Customer", "moneyPoolSize": 0)", "PoolManager.moneyTemplate"},
                   Case{R"("customerTemplate": "template:Customer", "moneyTemplate": null)", "PoolManager.moneyTemplate"},
                   Case{R"("customerTemplate": "template:Customer", "moneyTemplate": "template:Money")", nullptr}}) {
        SCOPED_TRACE(c.fields);
        PoolContent content(c.fields);
        test::TestEngine engine(test::WithContent(content.dir.path()));
        if (!c.named) {
            EXPECT_NO_THROW(engine.LoadFile("scenes/pools.json"));
            continue;
        }
        try {
            engine.LoadFile("scenes/pools.json");
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("pools.json"), std::string::npos) << what;
            EXPECT_NE(what.find("object 'Pools'"), std::string::npos) << what;
            EXPECT_NE(what.find(c.named), std::string::npos) << what;
        }
    }
}

// The growth fixture with a kept-fields file written before the game starts.
class KeptLevels {
public:
    explicit KeptLevels(const nlohmann::json& objects) {
        engine.Step();  // the fixture's engine, nothing loaded
        std::ofstream(engine.dataDir() / KeptFieldsStore::FileName)
            << nlohmann::json{{"version", KeptFieldsStore::Version}, {"slots", {{"growth", objects}}}}.dump();
        engine.Restart();
        engine.LoadFile("scenes/growth.json");
    }
    test::TestEngine engine{test::WithContent(test::FixtureContent("growth"))};
};

float SpeedAfter(float designed, float increment, int increments) {
    for (int i = 0; i < increments; ++i) designed += increment;
    return designed;
}

// The kept level of 100,000 (what the store used to accept) is brought down to the point's
// highest level with a warning, and the station is rebuilt once: the first frame is a frame.
TEST(BadInput, AKeptUpgradeLevelBeyondTheHighestIsBroughtDownToIt) {
    struct Case {
        const char* point;  // object path of the upgrade point
        int32_t kept;
        std::function<void(Upgradeable&)> check;
    };
    const Case cases[] = {
        {"Player/Upgrade", 100000,
         [](Upgradeable& point) {
             auto* worker = Find("Player")->GetComponent<WorkerStateManager>();
             const int increments = point.maxLevel + 1;
             EXPECT_FLOAT_EQ(Find("Player")->GetComponent<NavMeshAgent>()->speed(), SpeedAfter(2.5f, 0.5f, increments))
                 << "the player walks at the speed of its highest level";
             EXPECT_EQ(worker->stackHeight, 3 + increments);
             EXPECT_EQ(worker->stackPositions.size(), static_cast<size_t>(3 + increments));
         }},
        {"Bar", 2000000000,
         [](Upgradeable& point) {
             auto* bar = Find("Bar/Station")->GetComponent<Bartender>();
             EXPECT_FLOAT_EQ(bar->beverageSpawnInterval, SpeedAfter(4.0f, -0.5f, point.maxLevel + 1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        Debug::Capture log;
        nlohmann::json objects = nlohmann::json::object();
        objects[c.point]["Upgradeable"]["upgradeLevel"] = c.kept;
        KeptLevels run(objects);
        Upgradeable& point = *Find(c.point)->GetComponent<Upgradeable>();
        run.engine.Step();
        EXPECT_EQ(point.maxLevel, Upgradeable::kDefaultMaxLevel);
        EXPECT_EQ(point.upgradeLevel, point.maxLevel);
        EXPECT_TRUE(log.Contains("Upgrade point " + std::string(c.point) + ": level " + std::to_string(c.kept) +
                                     " is beyond its highest level 20",
                                 LogLevel::Warning));
        c.check(point);
        // At its highest level the point takes no more money and says so.
        auto* ui = point.gameObject()->GetComponent<UpgradeableUI>();
        if (ui && ui->costText) {
            EXPECT_EQ(ui->costText->text, "MAX");
        }
        const int32_t balance = MoneyManager::instance->MoneyAmount();
        Find("Player")->GetComponent<NavMeshAgent>()->Warp(point.upgradeTransform->position());
        run.engine.StepSeconds(2);
        EXPECT_EQ(MoneyManager::instance->MoneyAmount(), balance);
        EXPECT_EQ(point.upgradeLevel, point.maxLevel);
        // The level brought down is what the file keeps from now on.
        run.engine->GetSystem<KeptFieldsStore>()->Flush();
        const auto kept = nlohmann::json::parse(*ReadWholeFile(run.engine.dataDir() / KeptFieldsStore::FileName));
        EXPECT_EQ(kept["slots"]["growth"][c.point]["Upgradeable"]["upgradeLevel"], point.maxLevel);
    }
}

// A pad's kept remaining price is the rest of a payment only while it is below the price as
// designed: a save from a build that priced the pad higher (Table1 at 25 before it was 10) asks
// for today's price, and the file keeps that from then on.
TEST(BadInput, AKeptPadPriceIsKeptOnlyBelowItsDesignedPrice) {
    struct Case {
        const char* pad;
        int32_t designed, kept, expected;
    };
    for (const Case c : {Case{"Unlocks/First", 9, 25, 9}, Case{"Unlocks/First", 9, 6, 6}, Case{"Unlocks/First", 9, 9, 9},
                         Case{"Unlocks/Second", 10, 260, 10}}) {
        SCOPED_TRACE(std::string(c.pad) + " kept at " + std::to_string(c.kept));
        nlohmann::json objects = nlohmann::json::object();
        objects[c.pad]["Unlockable"]["unlockCost"] = c.kept;
        KeptLevels run(objects);
        run.engine.Step();
        const Unlockable& pad = *Find(c.pad)->GetComponent<Unlockable>();
        EXPECT_EQ(pad.designedCost, c.designed);
        EXPECT_EQ(pad.UnlockCost(), c.expected);
        run.engine->GetSystem<KeptFieldsStore>()->Flush();
        const auto kept = nlohmann::json::parse(*ReadWholeFile(run.engine.dataDir() / KeptFieldsStore::FileName));
        EXPECT_EQ(kept["slots"]["growth"][c.pad]["Unlockable"]["unlockCost"], c.expected);
    }
}

// The next-level button and the debug key N at the highest level: no signed overflow (the
// sanitizer would stop the test), the level stays the highest, never level 1 again.
TEST(BadInput, TheLevelCounterAtItsHighestStaysThere) {
    constexpr int kHighest = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        std::function<void(test::TestEngine&)> nextLevel;
    };
    const Case cases[] = {
        {"the next-level button",
         [](test::TestEngine& engine) {
             EventManager::WinEvent();
             engine.Step();
             UIManager::instance->nexLevelButton->Press();
         }},
        {"the debug key N",
         [](test::TestEngine&) {
             test::InjectedPointer keys;
             keys.Key("N");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestEngine engine;
        AddDebugOverlay(engine.engine());
        PlayerPrefs::SetInt("CurrentLevel", kHighest);
        engine->scenes().LoadNow(2);
        engine.Step(2);
        c.nextLevel(engine);
        engine.Step(3);
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), kHighest);
        EXPECT_EQ(engine->scenes().currentSlot(), "level-" + std::to_string(kHighest));
        EXPECT_EQ(SceneManager::activeSceneIndex(), 2 + (kHighest - 1) % 2);
    }
}

// The disk is full when the won club's next-level button is pressed: the new level number is
// not on the disk yet, so the won level's kept fields stay until it is. The write is tried again
// once there is space; a disk that stays full until quit leaves the next start on the won club,
// never on the first club from its design.
TEST(BadInput, AFullDiskAtTheNextLevelLosesNoWonClub) {
    struct Case {
        const char* name;
        bool spaceComesBack;
        int levelAfterRestart;
    };
    for (const Case c : {Case{"space comes back a moment later", true, 2}, Case{"the disk stays full", false, 1}}) {
        SCOPED_TRACE(c.name);
        test::TestEngine engine;
        test::WriteGrownClub(engine.dataDir());
        engine->scenes().LoadNow(0);
        ASSERT_TRUE(engine.StepUntil([] { return GameManager::instance && GameManager::instance->didWin; }, 10).held);
        const fs::path prefs = engine.dataDir() / "preferences.json";
        if (c.spaceComesBack) {
            fs::create_symlink("/dev/full", prefs.string() + ".tmp");  // the next write meets a full disk, once
        } else {
            fs::remove(prefs);
            fs::create_directory(prefs);  // every write is refused from now on
        }
        Debug::Capture log;
        engine.Step();
        UIManager::instance->nexLevelButton->Press();
        engine.StepSeconds(3);
        ASSERT_EQ(engine->scenes().currentSlot(), "level-2");
        EXPECT_TRUE(log.Contains("Could not write preference file", LogLevel::Warning));
        EXPECT_EQ(engine->preferences().IsWritten(), c.spaceComesBack);
        engine.Restart([&] {
            if (!c.spaceComesBack) fs::remove(prefs);
        });
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), c.levelAfterRestart);
        const auto kept = nlohmann::json::parse(*ReadWholeFile(engine.dataDir() / KeptFieldsStore::FileName));
        if (c.levelAfterRestart == 1) {
            EXPECT_TRUE(kept["slots"].contains("level-1")) << "the won club is kept";
            engine->scenes().LoadNow(0);
            EXPECT_TRUE(engine.StepUntil([] { return GameManager::instance && GameManager::instance->didWin; }, 10).held)
                << "the next start plays the won club";
        }
    }
}

}  // namespace
}  // namespace bassline
