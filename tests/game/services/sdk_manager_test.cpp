// The SDK manager in real scenes: progression events named after the level read at send time,
// the services' start-up, and delivery of the queue to a loopback server across a restart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/services/analytics.h"
#include "engine/services/social.h"
#include "engine/scene/scene_manager.h"
#include "game/events/event_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/preference_manager.h"
#include "game/services/sdk_manager.h"
#include "support/game_program.h"
#include "support/loopback_http_server.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

using test::LoopbackHttpServer;

// Plays real scenes on a content fixture and reads the reported events back as status and name
// pairs, from the queue file in the data folder or from the lines a loopback server received. Most
// tests raise game events or step through the scene flow, then compare whole lists, so a missing,
// extra or misplaced event fails alike. Scene 0 is the logo, 1 the loading scene and 2 the level.
// The endpoint comes from an environment variable, which has to be set before the engine is made.
test::TestEngineOptions Services() { return test::WithContent(test::FixtureContent("services")); }

// The part of an event that can be foretold. The id is left out, so tests that care about it read
// it from the raw line.
struct Progression {
    std::string status;
    std::string name;
    // Lets EXPECT_EQ compare whole vectors of these.
    bool operator==(const Progression&) const = default;
};
// GoogleTest prints through this when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Progression& p) { return out << p.status << " " << p.name; }

// Keeps the order of the lines. A line that isn't valid JSON throws, which fails the test.
std::vector<Progression> Parse(const std::vector<std::string>& lines) {
    std::vector<Progression> out;
    for (const std::string& line : lines) {
        const auto event = nlohmann::json::parse(line);
        out.push_back({event["status"], event["name"]});
    }
    return out;
}

// Reads the file itself, not the engine's memory, so it also works after a restart or on another
// program's data folder. If the file doesn't exist the result is empty.
std::vector<std::string> QueuedLines(const std::filesystem::path& dataDir) {
    std::vector<std::string> lines;
    std::ifstream in(dataDir / AnalyticsSystem::FileName);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<Progression> Queued(const std::filesystem::path& dataDir) { return Parse(QueuedLines(dataDir)); }

// The endpoint for engines made while it lives.
struct EndpointVariable {
    // The last argument, 1, replaces a value that is already set.
    explicit EndpointVariable(const std::string& url) { setenv(AnalyticsSystem::EndpointVariable, url.c_str(), 1); }
    ~EndpointVariable() { unsetenv(AnalyticsSystem::EndpointVariable); }
};

// A win is raised at level 12 but reported as Level_013, because the name is read when the event
// is sent, after the level has gone up. A loss leaves the level alone, so its fail and the start
// that follows carry the same name.
TEST(SDKManager, StartWinAndFailAreOneEventEachNamedAfterTheLevelAtSendTime) {
    test::TestEngine engine(Services());
    // Made before the scene loads, so that the first start message is captured too.
    Debug::Capture log;
    engine->scenes().LoadNow(2);
    engine.Step();
    EXPECT_EQ(Queued(engine.dataDir()), (std::vector<Progression>{{"start", "Level_001"}}));
    EXPECT_TRUE(log.Contains("Event Debug Level Start Level_001"));

    // The lose-level button: the scene end alone, with the level as it is.
    PreferenceManager::instance->SetCurrentLevel(12);
    // No win came before this scene end, so it counts as a fail; after the win below, the same
    // call gives "complete".
    EventManager::SceneEndEvent();
    engine.Step(2);  // the level scene for level 12 loads and starts
    EXPECT_TRUE(log.Contains("Event Debug Level Fail Level_012"));

    // A win, then the next-level button: the level goes up before the scene end is raised.
    EventManager::WinEvent();
    PreferenceManager::instance->SetCurrentLevel(PreferenceManager::instance->CurrentLevel() + 1);
    EventManager::SceneEndEvent();
    engine.Step(2);
    EXPECT_TRUE(log.Contains("Event Debug Level Win Level_013"));
    EXPECT_EQ(Queued(engine.dataDir()), (std::vector<Progression>{{"start", "Level_001"},
                                                                   {"fail", "Level_012"},
                                                                   {"start", "Level_012"},
                                                                   {"complete", "Level_013"},
                                                                   {"start", "Level_013"}}));
}

TEST(SDKManager, ProgressionNamesHaveAtLeastThreeDigits) {
    test::TestEngine engine(Services());
    engine->scenes().LoadNow(2);
    // Three digits are a minimum width: 7 is padded to 007, while 1234 keeps all four. The first
    // element spells out std::pair so that the type of the others can be deduced.
    for (auto [level, name] : {std::pair{1, "Level_001"}, {7, "Level_007"}, {12, "Level_012"}, {999, "Level_999"},
                               {1234, "Level_1234"}}) {
        PreferenceManager::instance->SetCurrentLevel(level);
        EXPECT_EQ(SDKManager::ProgressionName(), name);
    }
}

TEST(SDKManager, ADeactivatedManagerSendsNothingMore) {
    test::TestEngine engine(Services());
    engine->scenes().LoadNow(2);
    engine.Step();
    // The level's start event is already queued, so the count must stay at 1, not fall to 0.
    ASSERT_EQ(Queued(engine.dataDir()).size(), 1u);
    SDKManager::instance->SetEnabled(false);
    EventManager::SceneStartEvent();
    EventManager::SceneEndEvent();
    EXPECT_EQ(Queued(engine.dataDir()).size(), 1u);
}

// The level scene is loaded first to show that it leaves analytics off, even though its manager
// already queues events, as the tests above rely on.
TEST(SDKManager, AnalyticsStartsInTheLogoSceneOnly) {
    test::TestEngine engine(Services());
    engine->scenes().LoadNow(2);
    engine.Step(5);
    EXPECT_FALSE(Analytics::IsInitialized());
    Debug::Capture log;
    engine->scenes().LoadNow(0);
    engine.Step();
    EXPECT_TRUE(Analytics::IsInitialized());
    EXPECT_EQ(engine->GetSystem<AnalyticsSystem>()->buildVersion(), "1.6");
    EXPECT_TRUE(log.Contains("Analytics SDK initialized"));
}

TEST(SDKManager, EveryTrackingAnswerStartsAnalytics) {
    // Pointers to member functions, so one loop can call each answer on the current manager.
    for (auto answer : {&SDKManager::TrackingNotDetermined, &SDKManager::TrackingRestricted, &SDKManager::TrackingDenied,
                        &SDKManager::TrackingAuthorized}) {
        // A fresh engine for each answer; otherwise the first would leave analytics started and
        // the others would prove nothing.
        test::TestEngine engine(Services());
        engine->scenes().LoadNow(2);
        ASSERT_FALSE(Analytics::IsInitialized());
        (SDKManager::instance.get()->*answer)();
        EXPECT_TRUE(Analytics::IsInitialized());
    }
}

TEST(SDKManager, SocialStartsOnceAndEveryLaterManagerActivatesTheApp) {
    test::TestEngine engine(Services());
    engine->scenes().LoadNow(0);
    EXPECT_FALSE(Social::IsInitialized());
    engine.Step();  // start-up ends: the init call-back activates the app
    EXPECT_TRUE(Social::IsInitialized());
    EXPECT_EQ(Social::activationCount(), 1);
    // 1.1 seconds outlast the logo's wait. The next scene's manager finds the service already
    // started and only activates the app, taking the count from 1 to 2.
    engine.StepSeconds(1.1f);  // the loading scene's manager
    ASSERT_EQ(SceneManager::activeSceneIndex(), 1);
    EXPECT_EQ(Social::activationCount(), 2);
}

TEST(SDKManager, AFailedSocialStartUpIsLoggedAndTheGameGoesOn) {
    test::TestEngine engine(Services());
    // Set before the logo scene loads, because that scene's manager is what starts the service.
    engine->GetSystem<SocialSystem>()->failStartUp = true;
    Debug::Capture log;
    engine->scenes().LoadNow(0);
    engine.Step();
    EXPECT_TRUE(log.Contains("Failed to Initialize the Social SDK"));
    EXPECT_EQ(Social::activationCount(), 0);
    // Long enough to pass from the logo through the loading scene to the level, so the failure
    // holds up neither.
    engine.StepSeconds(2.0f);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
}

TEST(SDKManager, TheSocialScreensStopTheGameUntilItShowsAgain) {
    test::TestEngine engine(Services());
    engine->scenes().LoadNow(0);
    engine.Step();
    Social::SetGameShown(false);
    engine.Step();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Far longer than the 1.1 seconds that normally end the logo, so still being in scene 0 shows
    // that its wait runs on scaled time.
    engine.StepSeconds(3.0f);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0) << "the logo's wait stands still";
    Social::SetGameShown(true);
    engine.Step();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    engine.StepSeconds(1.1f);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
}

// From the logo to the level, where the start event is sent.
void PlayToTheLevel(test::TestEngine& engine) {
    engine->scenes().LoadNow(0);
    engine.StepSeconds(2.0f);
    // On failure this leaves only the helper; the calling test carries on.
    ASSERT_EQ(SceneManager::activeSceneIndex(), 2);
}

TEST(SDKManager, EventsQueuedWhileTheServerIsDownArriveOnceAfterARestart) {
    // Constructed but not started, so nothing answers on the chosen port during the first half of
    // the test.
    LoopbackHttpServer server;
    const uint16_t port = test::UnusedLoopbackPort();
    // Declared before the engine, so the variable is set when the engine is made and is still
    // there through Restart.
    EndpointVariable endpoint("http://127.0.0.1:" + std::to_string(port) + "/events");
    test::TestEngine engine(Services());
    PlayToTheLevel(engine);
    EventManager::SceneEndEvent();  // a lost level
    engine.Step(2);
    const std::vector<std::string> before = QueuedLines(engine.dataDir());
    ASSERT_EQ(Parse(before), (std::vector<Progression>{{"start", "Level_001"}, {"fail", "Level_001"}, {"start", "Level_001"}}));

    engine.Restart();  // the game ends with the server still down
    // The raw lines are compared, ids included: the restart must neither lose, rewrite nor add an
    // event.
    EXPECT_EQ(QueuedLines(engine.dataDir()), before);

    // The same port as before, since the endpoint's address is already fixed.
    server.Start(port);
    PlayToTheLevel(engine);
    AnalyticsSystem* analytics = engine->GetSystem<AnalyticsSystem>();
    // Delivery to the server needn't be over when the stepping ends, so the test waits for the
    // queue to empty before it reads the server's lines.
    ASSERT_TRUE(LoopbackHttpServer::WaitFor([&] { return analytics->queue().Count() == 0; }));
    std::vector<std::string> expected = before;
    // The new start event's id can't be known beforehand, so its line is taken from the server and
    // its content checked below. The comparison still proves that the older lines came first, once
    // each and in order.
    expected.push_back(server.lines().back());
    EXPECT_EQ(server.lines(), expected);
    EXPECT_EQ(Parse({expected.back()}), (std::vector<Progression>{{"start", "Level_001"}}));
    std::set<std::string> ids;
    for (const std::string& line : server.lines()) ids.insert(nlohmann::json::parse(line)["id"].get<std::string>());
    // An event sent twice would repeat its id and make the set smaller than the four lines
    // expected.
    EXPECT_EQ(ids.size(), expected.size());
}

// The shipped program, headless: the debug keys win, go to the next level, end a level and
// lose; with a live endpoint every event is either delivered or still queued, never both.
TEST(SDKManager, HeadlessProgramReportsEachLevelStartAndEndOnce) {
    LoopbackHttpServer server;
    server.Start();
    test::ScratchDir data;
    const auto script = data / "keys.txt";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the game reads it. W at 3.0 and N at 3.5 give the complete and the start of
    // Level_002; E and L together add one fail and one more start.
    std::ofstream(script) << "3.0 key W\n3.5 key N\n5.0 key E\n6.0 key L\n";
    const auto result = test::RunGame(test::GameArgs::Headless("7").Add({"--debug-overlay"}).Script(script), data.path(), {{AnalyticsSystem::EndpointVariable, server.url()}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* line : {"Event Debug Level Start Level_001", "Event Debug Level Win Level_002",
                             "Event Debug Level Fail Level_002"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line;
    std::vector<std::string> all = server.lines();
    // Delivered lines come first and those still queued after them, which restores the order of
    // sending wherever the game's end cut the delivery.
    for (const std::string& line : QueuedLines(data.path())) all.push_back(line);
    EXPECT_EQ(Parse(all), (std::vector<Progression>{{"start", "Level_001"},
                                                     {"complete", "Level_002"},
                                                     {"start", "Level_002"},
                                                     {"fail", "Level_002"},
                                                     {"start", "Level_002"}}));
    std::set<std::string> ids;
    for (const std::string& line : all) ids.insert(nlohmann::json::parse(line)["id"].get<std::string>());
    // An event both delivered and still queued would appear twice with one id, and the set would
    // come out smaller.
    EXPECT_EQ(ids.size(), all.size());
}

}  // namespace
}  // namespace bassline
