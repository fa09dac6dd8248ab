// The shipped program, headless, walked by a script from the spawn to the red bar and on to the
// record source; checked from outside through its state dump.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/game_program.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

using nlohmann::json;

// Each call of Run starts the program afresh with the same seed, script and balance, so runs of
// different length show one walk at different moments.
class ClubPurchaseRun : public ::testing::Test {
protected:
    // Runs `seconds` of the script with a kept balance of 8: two drinks at 3, then one record at 2.
    json Run(const char* seconds) {
        // Written again before each run, so a balance left by an earlier run cannot carry over.
        std::ofstream(data / "kept_fields.json")
            << R"({"version": 1, "slots": {"level-1": {"Managers": {"MoneyManager": {"moneyAmount": 8}}}}})";
        const auto dump = data / "dump.json";
        const auto result = test::RunGame(test::GameArgs::Headless(seconds).Seed(3).Script(test::FixtureContent("carry") / "scripts/buy_red_then_records.txt").DumpState(dump), data.path());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return json::parse(std::ifstream(dump));
    }
    // Returns a reference into `state`, so the caller has to keep the parsed dump alive while
    // using it.
    static const json& Components(const json& state, const std::string& path) {
        for (const json& object : state["objects"])
            if (object["path"] == path) return object["components"];
        ADD_FAILURE() << "no " << path;
        static const json none = json::object();
        return none;
    }
    test::ScratchDir data;
};

TEST_F(ClubPurchaseRun, TwoDrinksAtTheRedBarThenRecordsReplaceThem) {
    // Stops before the first purchase: the counter is stocked and the player carries nothing.
    const json arriving = Run("8.4");
    const json& redBar = Components(arriving, "Club/Bar/BarRed/Station")["Bartender"];
    EXPECT_EQ(redBar["spawnedBeverages"].size(), 5u) << "five drinks wait on the counter";
    EXPECT_EQ(redBar["buyCost"], 3);
    EXPECT_EQ(Components(arriving, "Player")["WorkerStateManager"]["currentStackIndex"], 0);

    const json atTheBar = Run("10");
    const json& carrier = Components(atTheBar, "Player")["WorkerStateManager"];
    EXPECT_EQ(carrier["currentState"], "PlayerStackState");
    EXPECT_EQ(carrier["stackedKinds"], json({"red", "red"}));
    // Two drinks at 3 leave 8 - 6 = 2, too little for a third.
    EXPECT_EQ(Components(atTheBar, "Managers")["MoneyManager"]["moneyAmount"], 2);
    const json& hud = Components(atTheBar, "GameCanvas")["UIManager"];
    // The third counter is red and the fourth is records, as this and the last check show.
    EXPECT_EQ(hud["beverageCounterValues"], json({"0", "0", "2", "0"}));
    EXPECT_EQ(hud["moneyCounterText"], "2");

    const json atTheRecords = Run("16");
    // The 2 left buy exactly one record, and that one replaces both red drinks.
    EXPECT_EQ(Components(atTheRecords, "Player")["WorkerStateManager"]["stackedKinds"], json({"record"}));
    EXPECT_EQ(Components(atTheRecords, "Managers")["MoneyManager"]["moneyAmount"], 0);
    EXPECT_EQ(Components(atTheRecords, "GameCanvas")["UIManager"]["beverageCounterValues"], json({"0", "0", "0", "1"}));
}

}  // namespace
}  // namespace bassline
