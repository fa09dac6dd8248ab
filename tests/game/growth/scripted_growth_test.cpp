// The shipped program, headless, driven by a script: it earns money at the ticket booth, buys
// the second table, sees customers seated there and buys a level of the player's upgrade; a
// second process on the same data directory comes back exactly as the first one left.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/game_program.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Runs the game program twice on one data directory and judges it by the JSON state each process
// dumps on the way out and by the first one's output. The first run follows the script that earns
// and spends; the second gets no script, so what it shows comes from the kept data. The lookup
// helpers find an object by its path and then a component by its type, and both must be in the
// dump for the checks to mean anything.
const nlohmann::json& Object(const nlohmann::json& dump, const std::string& path) {
    for (const auto& object : dump["objects"])
        if (object["path"] == path) return object;
    // Static, because the caller receives a reference that must outlive this call. Indexing the
    // null value by a key throws, so a wrong path ends the test with an exception.
    static const nlohmann::json none;
    return none;
}
const nlohmann::json& Component(const nlohmann::json& dump, const std::string& path, const std::string& type) {
    return Object(dump, path)["components"][type];
}

nlohmann::json RunGame(const test::ScratchDir& data, const std::string& seconds, const std::string& dumpName,
                   std::string* out = nullptr, bool withScript = true) {
    test::GameArgs args = test::GameArgs::Headless(seconds).Seed(3).DumpState(data / dumpName);
    if (withScript) args.Script(test::FixtureContent("growth") / "scripts/grow_club.txt");
    const auto result = test::RunGame(args, data.path());
    // Does not stop the test: the dump is still read, and if it was never written the parse below
    // throws.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    if (out) *out = result.out;
    std::ifstream in(data / dumpName);
    return nlohmann::json::parse(in);
}

TEST(ScriptedGrowth, EarnsBuysTheSecondTableSeatsCustomersThereAndANewProcessComesBackAsItWasLeft) {
    test::ScratchDir data;
    std::string log;
    const nlohmann::json first = RunGame(data, "203", "first.json", &log);
    // The path names a seat of the table just bought, so this line shows a customer sent there at
    // some time in the run, which the final dump alone need not show.
    EXPECT_NE(log.find("is let in, to Club/Tables/UnlockTable1/Table1/SitPoint"), std::string::npos) << log;
    const auto& table = Component(first, "Club/Tables/UnlockTable1", "Unlockable");
    EXPECT_EQ(table["attachedUnlockType"], "Unlocked");
    EXPECT_TRUE(Object(first, "Club/Tables/UnlockTable1/Table1")["active"].get<bool>());
    const auto& upgrade = Component(first, "Player/Upgrade", "Upgradeable");
    EXPECT_EQ(upgrade["upgradeLevel"], 1);
    EXPECT_EQ(upgrade["moneyCost"], 50) << "the next level, in full";
    const int32_t balance = Component(first, "Managers", "MoneyManager")["moneyAmount"];
    // Earned is the balance plus the 35 spent, less the 20 at the start. A balance of 25 just
    // passes: 25 + 35 - 20 = 40.
    EXPECT_GE(balance + 10 + 25 - 20, 40) << "money was earned: 20 at the start, 35 spent";

    const nlohmann::json second = RunGame(data, "2", "second.json", nullptr, false);
    EXPECT_EQ(Component(second, "Managers", "MoneyManager")["moneyAmount"], balance);
    EXPECT_EQ(Component(second, "Club/Tables/UnlockTable1", "Unlockable")["attachedUnlockType"], "Unlocked");
    EXPECT_TRUE(Object(second, "Club/Tables/UnlockTable1/Table1")["active"].get<bool>());
    EXPECT_EQ(Component(second, "Player/Upgrade", "Upgradeable")["upgradeLevel"], 1);
    EXPECT_EQ(Component(second, "Player/Upgrade", "Upgradeable")["moneyCost"], 50);
    // Compared with the first dump, not with a fixed number: a level left out or applied twice on
    // restart would make the two differ.
    EXPECT_EQ(Component(second, "Player", "WorkerStateManager")["stackHeight"],
              Component(first, "Player", "WorkerStateManager")["stackHeight"])
        << "the player's capacity rebuilt from its design";
    EXPECT_EQ(Component(second, "Player", "WorkerStateManager")["agentSpeed"],
              Component(first, "Player", "WorkerStateManager")["agentSpeed"]);
    // Both pads go on sale through the purchase of the second table, so they must be open here
    // although this process bought nothing.
    for (const char* next : {"Club/Tables/UnlockTable2", "Club/UnlockDanceFloor"})
        EXPECT_EQ(Component(second, next, "Unlockable")["attachedUnlockType"], "Unlockable") << next << " for sale";
}

}  // namespace
}  // namespace bassline
