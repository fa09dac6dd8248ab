/*
 * Drives Resource and LevelProgression assets through their operations and checks three effects
 * together: the value in memory, the calls that listeners get and the record in the save file. The
 * PersistenceTest fixture supplies the engine, the assets and the helpers that plant and open
 * saves. An asset reads its save when it is enabled, so a save has to be planted before the asset
 * is first fetched, and a test of persistence restarts the engine and fetches the asset again.
 */
#include "game/persistence/resource.h"

#include <limits>

#include "engine/core/debug.h"
#include "engine/input/input.h"
#include "game/persistence/level_progression.h"
#include "persistence_fixture.h"

namespace bassline {
namespace {

using test::Int32Bytes;
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

class ResourceTest : public test::PersistenceTest {
protected:
    std::vector<int> heard;
    // Registers with the fixture as owner and appends to heard, so a test can check how often the
    // listener was called as well as with which value.
    void Listen(Resource& r) {
        r.OnValueChanged.Add(this, std::function<void(int)>([this](int v) { heard.push_back(v); }));
    }
};

TEST_F(ResourceTest, OperationsKeepToTheBoundsAndSaveOnlyWhenTheyChangeSomething) {
    enum class Op { Increase, Decrease, MaximumIncrease, ResetValue, SetAmount };
    struct Case {
        const char* name;
        std::int32_t minimum, maximum, amount;
        Op op;
        std::int32_t argument;
        std::optional<std::int32_t> result;  // nullopt: nothing happens (no listener call, no save)
    };
    // Increase clamps its argument to the bounds, adds it and clamps the sum. With bounds 2 and 20
    // an argument of 1 counts as 2, so 5 becomes 7; with a minimum of 0 an argument of -4 counts
    // as 0, which leaves 5 but still raises and saves. Decrease takes its argument unclamped: 3 -
    // (-5) = 8, and 1 - kMin, too large for 32 bits, ends at kMax.
    const Case cases[] = {
        {"Increase up to the maximum", 0, 10, 8, Op::Increase, 5, 10},
        {"Increase at the maximum", 0, 10, 10, Op::Increase, 5, std::nullopt},
        {"Increase above the maximum (a loaded value)", 0, 10, 12, Op::Increase, 5, std::nullopt},
        {"Increase by a negative amount adds 0", 0, kMax, 5, Op::Increase, -4, 5},
        {"Increase saturates instead of wrapping", 0, kMax, kMax - 1, Op::Increase, kMax, kMax},
        {"Increase clamps the increment itself to the bounds", 2, 20, 5, Op::Increase, 1, 7},
        {"Decrease down to the minimum", 0, 10, 2, Op::Decrease, 3, 0},
        {"Decrease at the minimum", 0, 10, 0, Op::Decrease, 3, std::nullopt},
        {"Decrease by a negative count raises", 0, 10, 3, Op::Decrease, -5, 8},
        {"Decrease saturates instead of wrapping", 0, kMax, 1, Op::Decrease, kMin, kMax},
        {"MaximumIncrease", 0, 10, 3, Op::MaximumIncrease, 0, 10},
        {"MaximumIncrease at the maximum", 0, 10, 10, Op::MaximumIncrease, 0, std::nullopt},
        {"ResetValue goes to the minimum", 2, 20, 7, Op::ResetValue, 0, 2},
        {"SetAmount clamps high", 0, 10, 4, Op::SetAmount, 50, 10},
        {"SetAmount clamps low", 2, 10, 4, Op::SetAmount, -5, 2},
        {"SetAmount of the same value still raises and saves", 0, 10, 4, Op::SetAmount, 4, 4},
    };
    Resource& r = Asset<Resource>("Gems");
    Listen(r);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one asset, so the file and the heard values of the previous case go
        // first; otherwise they would pass for effects of this operation.
        r.RemoveStoredFile();
        heard.clear();
        // Written straight to the fields, which neither raises nor saves and allows a start
        // outside the bounds, such as 12 with a maximum of 10.
        r.minimum = c.minimum;
        r.maximum = c.maximum;
        r.amount = c.amount;
        switch (c.op) {
            case Op::Increase: r.Increase(c.argument); break;
            case Op::Decrease: r.Decrease(c.argument); break;
            case Op::MaximumIncrease: r.MaximumIncrease(); break;
            case Op::ResetValue: r.ResetValue(); break;
            case Op::SetAmount: r.SetAmount(c.argument); break;
        }
        if (c.result) {
            EXPECT_EQ(r.Amount(), *c.result);
            EXPECT_EQ(heard, std::vector<int>{*c.result});
            ASSERT_TRUE(std::filesystem::exists(SaveFileOf("Gems")));
            EXPECT_EQ(OpenSave("Gems"), Int32Bytes(*c.result));
        } else {
            EXPECT_EQ(r.Amount(), c.amount);
            EXPECT_TRUE(heard.empty());
            EXPECT_FALSE(std::filesystem::exists(SaveFileOf("Gems")));
        }
    }
}

// The amount may stay above a lowered maximum. As the table above shows, Increase from such a
// value does nothing.
TEST_F(ResourceTest, SetMaximumNeitherClampsNorSaves) {
    Resource& r = Asset<Resource>("Coins");
    r.amount = 8;
    r.SetMaximum(5);
    EXPECT_EQ(r.Maximum(), 5);
    EXPECT_EQ(r.Amount(), 8);
    EXPECT_FALSE(std::filesystem::exists(SaveFileOf("Coins")));
}

TEST_F(ResourceTest, ASavedRecordReplacesTheDesignerValueOnEnable) {
    PlantSave("Coins", Int32Bytes(12));  // above the asset's maximum of 10: taken as it is
    Resource& r = Asset<Resource>("Coins");
    EXPECT_EQ(r.Amount(), 12);
    EXPECT_EQ(r.Maximum(), 10);

    // Listeners already registered hear the loaded value; loading does not save.
    Listen(r);
    // Cleared so that the 12 heard below can come only from the file.
    r.amount = 0;
    const auto before = test::ReadBytes(SaveFileOf("Coins"));
    r.OnEnable();
    EXPECT_EQ(heard, std::vector<int>{12});
    EXPECT_EQ(test::ReadBytes(SaveFileOf("Coins")), before);
}

TEST_F(ResourceTest, TheValueSurvivesARestart) {
    Asset<Resource>("Stars").SetAmount(9);
    engine.Restart();
    EXPECT_EQ(Asset<Resource>("Stars").Amount(), 9);
    EXPECT_EQ(Asset<Resource>("Coins").Amount(), 0) << "each asset has its own file";
    EXPECT_NE(SaveFileOf("Stars"), SaveFileOf("Coins"));
}

TEST_F(ResourceTest, LevelIncreaserRaisesItsResourceByFiveOnEveryTap) {
    engine.LoadFile("scenes/tapper.json");
    Resource& coins = Asset<Resource>("Coins");
    engine.Step();
    EXPECT_EQ(coins.Amount(), 0);
    // Coins has a maximum of 10, so the third tap adds nothing.
    const int expected[] = {5, 10, 10};
    for (int value : expected) {
        // Down and up go into separate steps, so that each step handles one half of the tap.
        Input::Queue({InputEvent::Kind::Down, {100, 100}, {}});
        engine.Step();
        Input::Queue({InputEvent::Kind::Up, {100, 100}, {}});
        engine.Step();
        EXPECT_EQ(coins.Amount(), value);
    }
    EXPECT_EQ(OpenSave("Coins"), Int32Bytes(10));
}

class LevelProgressionTest : public test::PersistenceTest {};

TEST_F(LevelProgressionTest, IncreaseLevelRaisesTheListenersAndSaves) {
    LevelProgression& level = Asset<LevelProgression>("Level");
    std::vector<int> heard;
    level.OnCurrentLevelChanged.Add(this, std::function<void(int)>([&](int v) { heard.push_back(v); }));
    EXPECT_EQ(level.CurrentLevel(), 1);
    level.IncreaseLevel();
    EXPECT_EQ(level.CurrentLevel(), 2);
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_EQ(OpenSave("Level"), Int32Bytes(2));
    EXPECT_EQ(std::filesystem::file_size(SaveFileOf("Level")), 96u);

    level.SetCurrentLevel(-3);  // stored as it is
    EXPECT_EQ(OpenSave("Level"), Int32Bytes(-3));
    // The listener holds a reference to the local vector heard, so it is removed while that vector
    // still exists.
    level.OnCurrentLevelChanged.RemoveAll(this);

    engine.Restart();
    EXPECT_EQ(Asset<LevelProgression>("Level").CurrentLevel(), -3);
}

// One more than kMax does not fit in a signed 32-bit integer, so the level has to stay where it
// is.
TEST_F(LevelProgressionTest, IncreaseLevelStaysAtTheTopInsteadOfOverflowing) {
    LevelProgression& level = Asset<LevelProgression>("Level");
    level.SetCurrentLevel(kMax);
    level.IncreaseLevel();
    EXPECT_EQ(level.CurrentLevel(), kMax);
}

}  // namespace
}  // namespace bassline
