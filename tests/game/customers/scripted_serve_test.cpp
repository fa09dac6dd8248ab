// The shipped program, headless, driven by a script: the player buys red drinks, serves an
// ordering customer, walks over the money it throws and collects the ticket booth's grid.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/run_process.h"
#include "support/scratch_dir.h"

namespace bassline {
namespace {

const nlohmann::json* Component(const nlohmann::json& dump, const std::string& path, const std::string& type) {
    for (const auto& object : dump["objects"])
        if (object["path"] == path) return &object["components"][type];
    return nullptr;
}

TEST(ScriptedServe, BuysServesCollectsThePickupsAndThenTheBooth) {
    test::ScratchDir data;
    const auto dumpFile = data / "dump.json";
    // Every table and the dance floor bought already, as a player's kept progress.
    nlohmann::json bought;
    for (const char* part : {"Club/Tables/UnlockTable1", "Club/Tables/UnlockTable2", "Club/Tables/UnlockTable3",
                             "Club/UnlockDanceFloor"})
        bought[part]["Unlockable"]["attachedUnlockType"] = "Unlocked";
    std::ofstream(data / "kept_fields.json") << nlohmann::json{{"version", 1}, {"slots", {{"level-1", bought}}}}.dump();
    const auto result = test::RunProcess(
        {std::string(BASSLINE_BINARY_DIR) + "/app/bassline", "--headless", "--seconds", "26", "--seed", "7", "--script",
         std::string(BASSLINE_TEST_FIXTURES) + "/customers/serve.script", "--dump-state", dumpFile.string()},
        {{"BASSLINE_DATA_DIR", data.path().string()}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Customer 15 orders red"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Customer 15 is pleased and throws 3 money"), std::string::npos) << result.out;

    std::ifstream in(dumpFile);
    const nlohmann::json dump = nlohmann::json::parse(in);
    const auto* player = Component(dump, "Player", "WorkerStateManager");
    ASSERT_TRUE(player);
    EXPECT_EQ((*player)["stackedKinds"], nlohmann::json::array({"red", "red", "red", "red"})) << "five bought, one served";
    const auto* booth = Component(dump, "Club/TicketBooth", "TicketMaster");
    ASSERT_TRUE(booth);
    EXPECT_EQ((*booth)["gridPositionIndex"], 0) << "the grid was collected";
    const auto* money = Component(dump, "Managers", "MoneyManager");
    ASSERT_TRUE(money);
    // 20 at the start, 5 drinks at 3, 3 pickups of 5, 5 stacks of 2 from the booth.
    EXPECT_EQ((*money)["moneyAmount"], 20 - 15 + 15 + 10);
}

}  // namespace
}  // namespace bassline
