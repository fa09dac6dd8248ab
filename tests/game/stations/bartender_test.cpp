// Bar counters on the real frame loop: the slot grid, production at its pace, taking items and
// the player's purchases at the take point.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "game/stations/counter_scene.h"
#include "support/scratch_dir.h"

namespace bassline {
namespace {

using test::CounterScene;

class CounterProduction : public CounterScene {
protected:
    // Lets the counter fill, with nobody buying.
    void Fill(Bartender& bar, float seconds) {
        engine.StepSeconds(seconds);
        // The index always equals the number of items, so it names the slot the next item will
        // take.
        EXPECT_EQ(bar.spawnPositionIndex, static_cast<int32_t>(bar.spawnedBeverages.size()));
    }
};

// The last slot stays empty: 3 x 2 has 6 slots and holds 5 items, 2 x 1 holds 1 and 1 x 1 holds
// none. A grid without columns has no slots and also holds none.
TEST_F(CounterProduction, TheGridHoldsOneItemFewerThanItsSlots) {
    struct Case {
        int32_t x, y;
        int expected;
    };
    for (Case c : {Case{3, 2, 5}, Case{1, 1, 0}, Case{2, 1, 1}, Case{0, 4, 0}}) {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y);
        // GoogleTest sets the fixture up once per test, so each case does it again by hand. SetUp
        // has to follow the restart because it fetches the pointers, red among them, from the new
        // scene.
        TearDown();
        engine.Restart();
        SetUp();
        red->spawnPoints = {c.x, c.y};
        red->beverageSpawnInterval = 0.5f;
        // Six seconds at one item every 0.5 s is time for about twelve items, so the count shows
        // the limit of the grid and not a lack of time.
        Fill(*red, 6);
        EXPECT_EQ(static_cast<int>(red->spawnedBeverages.size()), c.expected);
        EXPECT_EQ(red->beverageSpawnPositions.size(), static_cast<size_t>(c.x * c.y));
    }
}

TEST_F(CounterProduction, SlotsFollowTheSpawnPointsWorldPosition) {
    engine.Step();
    // P = (4, 1.2, 5), offset (4, 1, 0), divisors 10 and 4: columns 0.4 apart, layers 0.3 apart.
    ASSERT_EQ(red->beverageSpawnPositions.size(), 6u);
    EXPECT_LT(glm::distance(red->beverageSpawnPositions[0], Vector3(4, 1, 5)), 1e-5f);
    EXPECT_LT(glm::distance(red->beverageSpawnPositions[2], Vector3(4.8f, 1, 5)), 1e-5f);
    // With three columns, slot 4 is column 1 of layer 1: x = 4 + 0.4 and y = 1 + 0.3.
    EXPECT_LT(glm::distance(red->beverageSpawnPositions[4], Vector3(4.4f, 1.3f, 5)), 1e-5f);
    // Items land in their slots.
    Fill(*red, 1.2f);
    EXPECT_EQ(red->spawnedBeverages[1]->transform()->position(), red->beverageSpawnPositions[1]);
    EXPECT_EQ(red->spawnedBeverages[1]->GetComponent<BeverageItem>()->orderType, EOrderType::red);
}

// The column spacing is the spawn point's world x divided by 10, so at x = 0 it is 0 and each slot
// keeps just the offset's x.
TEST_F(CounterProduction, ACounterAtWorldXZeroStacksEveryColumnInOnePlace) {
    red->beverageSpawnTransform->SetPosition(Vector3(0, 1.2f, 5));
    engine.Step();
    for (const Vector3& slot : red->beverageSpawnPositions) EXPECT_FLOAT_EQ(slot.x, red->spawnPositionOffset.x);
}

TEST_F(CounterProduction, AFullGridWaitsAndRefillsTheSlotJustFreed) {
    Fill(*red, 6);
    ASSERT_EQ(red->spawnedBeverages.size(), 5u);
    GameObject* newest = red->spawnedBeverages[4].get();
    EXPECT_EQ(red->RemoveBeverage(), newest->GetComponent<BeverageItem>()) << "newest first";
    EXPECT_EQ(red->spawnPositionIndex, 4);
    EXPECT_EQ(newest->transform()->position(), red->beverageSpawnPositions[4]) << "not moved by the counter";
    // Time enough for a replacement, while the limit of the grid keeps the count from passing
    // five.
    engine.StepSeconds(1.1f);
    ASSERT_EQ(red->spawnedBeverages.size(), 5u);
    // The removed item still exists, so a different address here proves that a new item was made.
    EXPECT_NE(red->spawnedBeverages[4].get(), newest);
    EXPECT_EQ(red->spawnedBeverages[4]->transform()->position(), red->beverageSpawnPositions[4]);
}

TEST_F(CounterProduction, RemovingFromAnEmptyCounterGivesNothing) {
    // The long interval keeps a second item from arriving between the two removals.
    red->beverageSpawnInterval = 100;
    engine.Step();
    ASSERT_EQ(red->spawnedBeverages.size(), 1u) << "the first item appears at once";
    EXPECT_NE(red->RemoveBeverage(), nullptr);
    EXPECT_EQ(red->RemoveBeverage(), nullptr);
    EXPECT_EQ(red->spawnPositionIndex, 0);
}

TEST_F(CounterProduction, UpgradesAddLayersAndProductionNeverRunsFasterThanHalfASecond) {
    red->beverageSpawnInterval = 2;
    engine.Step();
    // One layer is added, 2 + 1 = 3, which makes 3 x 3 = 9 slots, and the interval drops to 2 -
    // 1.7 = 0.3. The field keeps 0.3 and the half-second floor applies only to the waiting.
    red->SetBartenderStats(1, 1.7f);
    EXPECT_EQ(red->spawnPoints.y, 3);
    EXPECT_EQ(red->beverageSpawnPositions.size(), 9u);
    EXPECT_FLOAT_EQ(red->beverageSpawnInterval, 0.3f);
    engine.StepSeconds(2.05f);  // the wait already running was read as 2 s
    const size_t afterFirstWait = red->spawnedBeverages.size();
    // Two seconds give four items at 0.5 s each, where 0.3 s would give six. The nine slots leave
    // room for either, so a full grid cannot hide the difference.
    engine.StepSeconds(2.0f);
    EXPECT_EQ(red->spawnedBeverages.size(), afterFirstWait + 4) << "one item every 0.5 s";
}

class Purchases : public CounterScene {
protected:
    // Five red drinks on the counter, then the player at the take point.
    void ArriveWithFiveOnTheCounter() {
        engine.StepSeconds(4.5f);
        ASSERT_EQ(red->spawnedBeverages.size(), 5u);
        // Must come after the counter has filled, or the five drinks would not be there in time. A
        // wait takes the interval in force when it begins.
        red->beverageSpawnInterval = 100;  // keep the counter's stock as it is
        WarpPlayer(TakePoint(*red));
    }
};

// Of the five drinks two are sold and one is replaced, 5 - 2 + 1 = 4, because the new long
// interval starts to count only after that refill.
TEST_F(Purchases, MoneyForTwoBuysExactlyTwoOneCooldownApart) {
    money->moneyAmount = 2 * red->buyCost;
    engine.StepSeconds(4.5f);
    ASSERT_EQ(red->spawnedBeverages.size(), 5u);
    red->beverageSpawnInterval = 100;
    player->Agent()->Warp(TakePoint(*red));
    std::vector<float> boughtAt;
    // Stepping frame by frame records each purchase to the frame. The 120 frames are two seconds,
    // and the spacing of the purchases may be off by two and a half frames.
    for (int frame = 0; frame < 120; ++frame) {
        const size_t before = player->stackedBeverages.size();
        engine.Step();
        if (player->stackedBeverages.size() > before) boughtAt.push_back(Time::time());
    }
    ASSERT_EQ(boughtAt.size(), 2u);
    EXPECT_NEAR(boughtAt[1] - boughtAt[0], red->workerTakeCooldown, 2.5f / 60);
    EXPECT_EQ(money->MoneyAmount(), 0);
    // The full grid was waiting: the first sale's slot refilled at once, then the long wait began.
    EXPECT_EQ(red->spawnedBeverages.size(), 4u);
    EXPECT_EQ(Counter(EOrderType::red), "2");
    EXPECT_EQ(ui->moneyText->text, "0");
}

// Carried records give way to drinks even when the tray is full. All three go at the first
// purchase, and only the drink is charged.
TEST_F(Purchases, AFullTrayOfRecordsAtABarPaysOnceForOneDrink) {
    Stack({EOrderType::record, EOrderType::record, EOrderType::record});
    money->moneyAmount = 100;
    ArriveWithFiveOnTheCounter();
    engine.StepSeconds(0.1f);
    EXPECT_EQ(player->StackedKinds(), std::vector<EOrderType>{EOrderType::red});
    EXPECT_EQ(money->MoneyAmount(), 100 - red->buyCost);
    EXPECT_EQ(Counter(EOrderType::record), "0");
}

// Unlike records, drinks of another kind are not thrown out to make room, so a full tray blocks
// the sale before any money moves.
TEST_F(Purchases, AFullTrayOfOtherDrinksGetsNothingAndPaysNothing) {
    Stack({EOrderType::blue, EOrderType::blue, EOrderType::blue});
    money->moneyAmount = 100;
    ArriveWithFiveOnTheCounter();
    engine.StepSeconds(2);
    EXPECT_EQ(money->MoneyAmount(), 100);
    EXPECT_EQ(red->spawnedBeverages.size(), 5u);
    EXPECT_EQ(player->currentStackIndex, 3);
}

TEST_F(Purchases, RecordsAtTheRecordSourceReplaceCarriedDrinks) {
    money->moneyAmount = 100;
    engine.StepSeconds(3);
    WarpPlayer(TakePoint(*red));
    engine.StepSeconds(1);
    // The tray has to be full of drinks here, so that the records can only get on by replacing
    // them.
    ASSERT_EQ(player->currentStackIndex, 3);
    WarpPlayer(TakePoint(*records));
    engine.StepSeconds(1);
    EXPECT_EQ(player->StackedKinds(), std::vector<EOrderType>(3, EOrderType::record));
    // Both purchases stay paid: the three discarded drinks bring no money back.
    EXPECT_EQ(money->MoneyAmount(), 100 - 3 * red->buyCost - 3 * records->buyCost);
    EXPECT_EQ(Counter(EOrderType::red), "0");
    EXPECT_EQ(Counter(EOrderType::record), "3");
}

TEST_F(Purchases, LeavingBeforeTheSecondCheckWaitsForTheReturn) {
    red->beverageSpawnInterval = 100;
    money->moneyAmount = 100;
    engine.Step();
    red->RemoveBeverage();  // an empty counter holds the routine between its two checks
    WarpPlayer(TakePoint(*red));
    engine.StepSeconds(0.5f);
    WarpPlayer(Vector3(0, 0, 0));
    // The wait already running keeps its 100 seconds, so the shorter interval counts only
    // afterwards. Of the 110 seconds about ten are left to fill the counter.
    red->beverageSpawnInterval = 0.5f;
    engine.StepSeconds(110);  // the long wait ends and the counter fills
    // There is stock and money by now, but the second check finds the player gone and sells
    // nothing until the return.
    EXPECT_EQ(player->currentStackIndex, 0);
    EXPECT_EQ(money->MoneyAmount(), 100);
    WarpPlayer(TakePoint(*red));
    engine.StepSeconds(0.2f);
    EXPECT_EQ(player->currentStackIndex, 1);
}

TEST_F(Purchases, OnlyThePlayerIsServedAndOnlyAtTheTakePoint) {
    engine.StepSeconds(4.5f);
    waiter->gameObject()->GetComponent<NavMeshAgent>()->Warp(TakePoint(*red));
    engine.StepSeconds(2);
    EXPECT_EQ(red->spawnedBeverages.size(), 5u);
    EXPECT_EQ(waiter->currentStackIndex, 0);
    // Two workers are on the counter's list although nothing was sold, so being listed is not
    // enough to be served.
    EXPECT_EQ(red->activeWorkers.size(), 2u);
    WarpPlayer(TakePoint(*red) + Vector3(0, 0, -1.6f));
    engine.StepSeconds(1);
    EXPECT_EQ(player->currentStackIndex, 0) << "1.6 away is not at the take point";
}

TEST(CarriedItem, ShowsTheModelOfItsKind) {
    test::TestEngine engine(test::WithContent(test::FixtureContent("carry")));
    engine.LoadFile("scenes/counter.json");
    const Template item(engine->content().GetTemplate("Item"));
    struct Case {
        EOrderType kind;
        int model;  // -1: none
        int warnings;
    };
    // The models do not follow the order of the kinds listed here: blue is child 0, red 1, green 2
    // and record 3. Only the empty kind warns, while the values 3 and 5 show no model and stay
    // silent.
    for (Case c : {Case{EOrderType::green, 2, 0}, Case{EOrderType::blue, 0, 0}, Case{EOrderType::red, 1, 0},
                   Case{EOrderType::record, 3, 0}, Case{EOrderType::empty, -1, 1}, Case{static_cast<EOrderType>(3), -1, 0},
                   Case{static_cast<EOrderType>(5), -1, 0}}) {
        BeverageItem* beverage = Instantiate(item)->GetComponent<BeverageItem>();
        // Opened anew for each case just before the call, so it counts only the warnings of this
        // one SetItemType.
        Debug::Capture log;
        beverage->SetItemType(c.kind);
        EXPECT_EQ(beverage->GetBeverageType(), c.kind);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
        if (c.warnings) {
            EXPECT_TRUE(log.Contains("Empty Object Spawned!"));
        }
        ASSERT_EQ(beverage->modelParent.get(), beverage->transform()->GetChild(0));
        // Looks at all four children, so a model left on beside the right one fails too. With -1
        // no index matches and each must be off.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(beverage->modelParent->GetChild(i)->gameObject()->activeSelf(), i == c.model)
                << "kind " << static_cast<int>(c.kind) << ", model " << i;
    }
}

TEST(CarryContent, ValuesThatCannotWorkNameTheirObjectAndField) {
    struct Case {
        const char* object;
        const char* type;
        const char* field;
        nlohmann::json value;
    };
    const Case cases[] = {{"RedBar", "Bartender", "buyCost", -1},
                          {"RedBar", "Bartender", "beverageSpawnInterval", -0.5},
                          {"RedBar", "Bartender", "workerTakeCooldown", -1},
                          {"RedBar", "Bartender", "positionsWidth", 0},
                          {"RedBar", "Bartender", "spawnPoints", {{"x", -1}, {"y", 2}}},
                          {"RedBar", "Bartender", "beverageTemplate", nullptr},
                          {"Player", "WorkerStateManager", "stackHeight", -1},
                          {"Managers", "MoneyManager", "groundMoneyValuePerStack", -1},
                          {"Managers", "MoneyManager", "moneyAmount", -3}};
    for (const Case& c : cases) {
        test::ScratchDir content;
        // Each case spoils its own copy, which leaves the fixture and the other cases untouched.
        std::filesystem::copy(test::FixtureContent("carry"), content.path(), std::filesystem::copy_options::recursive);
        nlohmann::json scene = nlohmann::json::parse(std::ifstream(content / "scenes/counter.json"));
        for (auto& object : scene["objects"]) {
            if (object.value("name", std::string()) != c.object) continue;
            for (auto& component : object["components"])
                if (component.value("type", std::string()) == c.type) component[c.field] = c.value;
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the engine loads it.
        std::ofstream(content / "scenes/counter.json") << scene.dump();
        test::TestEngine engine(test::WithContent(content.path()));
        try {
            engine.LoadFile("scenes/counter.json");
            ADD_FAILURE() << c.field << " loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.objectPath(), c.object);
            // Looks for the name inside the reported field, so a longer field text that contains
            // it also passes.
            EXPECT_NE(e.field().find(c.field), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("counter.json"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace bassline
