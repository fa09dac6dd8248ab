// The shipped program, headless, driven by a script: the player buys red drinks, serves an
// ordering customer, walks over the money it throws and collects the ticket booth's grid.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/game/opened_club.h"
#include "support/game_program.h"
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
    test::WriteOpenedClub(data.path());  // every table and the dance floor bought already
    const auto result = test::RunGame(test::GameArgs::Headless("26").Seed(7).Script(std::string(BASSLINE_TEST_FIXTURES) + "/customers/serve.script").DumpState(dumpFile), data.path());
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
    // 20 at the start, 5 drinks at 3, 3 pickups of 3, 5 stacks of 2 from the booth.
    EXPECT_EQ((*money)["moneyAmount"], 20 - 15 + 9 + 10);
}

// Two minutes without input: the log tells each customer's road, and the pool hands the same
// objects out again.
TEST(QuietClub, TwoMinutesOfCustomersComingWaitingAndGoingBackToThePool) {
    test::ScratchDir data;
    test::WriteOpenedClub(data.path());  // every table and the dance floor bought already
    const auto dumpFile = data / "dump.json";
    const auto result = test::RunGame(test::GameArgs::Headless("121.5").Seed(7).DumpState(dumpFile), data.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string& log = result.out;
    auto count = [&log](const std::string& what) {
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("joins the queue at place 4"), 0u) << "the last of the five slots stays empty";
    EXPECT_GT(count("joins the queue at place 3"), 0u);
    const size_t admitted = count(" is let in, to ");
    EXPECT_GE(admitted, 28u) << "one every 4 s for two minutes, from 1.5 s on";
    EXPECT_LE(admitted, 30u);
    EXPECT_GE(count(" pays at the ticket booth"), admitted - 1) << "everyone pays on the way in";
    EXPECT_GT(count(" orders red"), 10u) << "only the red bar is open";
    EXPECT_EQ(count(" orders green") + count(" orders blue"), 0u);
    EXPECT_GT(count(" gave up waiting for its red drink"), 5u);
    EXPECT_GT(count(" found no music and leaves"), 2u);
    EXPECT_EQ(count(" is pleased"), 0u) << "nobody serves, no music plays";
    // One customer's whole road, and its second trip.
    const std::string one = "Customer 15 ";
    size_t at = 0;
    for (const std::string step : {"joins the queue", "is let in", "pays at the ticket booth", "orders red",
                                   "gave up waiting", "is back in the pool", "joins the queue"}) {
        at = log.find(one + step, at);
        ASSERT_NE(at, std::string::npos) << step << "\n" << log;
    }
    std::ifstream in(dumpFile);
    const nlohmann::json dump = nlohmann::json::parse(in);
    int fromThePool = 0;
    for (const auto& object : dump["objects"])
        if (object["components"].contains("CustomerStateManager")) ++fromThePool;
    EXPECT_LE(fromThePool, 16) << "the pool of sixteen was enough: its objects came back and went out again";
}

}  // namespace
}  // namespace bassline
