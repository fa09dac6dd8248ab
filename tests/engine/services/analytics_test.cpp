// The analytics layer: the offline queue, the HTTP sender against a loopback server, and the
// endpoint setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/content_error.h"
#include "engine/services/analytics.h"
#include "engine/services/analytics_queue.h"
#include "engine/services/analytics_sender.h"
#include "engine/platform/file_io.h"
#include "support/loopback_http_server.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

using namespace std::chrono_literals;
using test::LoopbackHttpServer;

// The same number gives the same text, so the tests can compare whole strings: Event(4) is
// {"name":"Level_4","status":"start"}. The text has no line break, which matters because the
// queue's file holds one event to a line.
std::string Event(int n) { return R"({"name":"Level_)" + std::to_string(n) + R"(","status":"start"})"; }

// A batch of 4 fixes how many requests a given number of events takes, and the request counts
// below rely on it. Retries wait between 20 and 80 ms, so a test can see several failures without
// a long run.
AnalyticsSenderOptions Fast(const std::string& endpoint) {
    AnalyticsSenderOptions o;
    o.endpoint = endpoint;
    o.batchSize = 4;
    o.firstRetry = 20ms;
    o.longestRetry = 80ms;
    o.connectTimeout = 2000ms;
    o.requestTimeout = 5000ms;
    return o;
}

TEST(AnalyticsQueue, KeepsEventsInOrderAcrossQueueObjectsAndRemovesFromTheFront) {
    test::ScratchDir dir;
    {
        // The inner scope destroys this queue object, so the one made after it can know the five
        // events from the file alone.
        AnalyticsQueue queue(dir / "analytics.jsonl");
        for (int i = 1; i <= 5; ++i) ASSERT_TRUE(queue.Append(Event(i)));
    }
    AnalyticsQueue queue(dir / "analytics.jsonl");  // a later run
    EXPECT_EQ(queue.Count(), 5u);
    // Front takes nothing out. The batch stays queued until Remove is called with its line count,
    // so a failed send loses nothing.
    const AnalyticsQueue::Batch batch = queue.Front(3);
    ASSERT_EQ(batch.events.size(), 3u);
    EXPECT_EQ(batch.events[0], Event(1));
    EXPECT_EQ(batch.lines, 3u);
    ASSERT_TRUE(queue.Append(Event(6)));  // arrives while the batch is out
    // Removal counts from the front, so an append made in the meantime is untouched: six lines
    // less three leave events 4, 5 and 6.
    ASSERT_TRUE(queue.Remove(batch.lines));
    const AnalyticsQueue::Batch rest = queue.Front(10);
    ASSERT_EQ(rest.events.size(), 3u);
    EXPECT_EQ(rest.events[0], Event(4));
    EXPECT_EQ(rest.events[2], Event(6));
    ASSERT_TRUE(queue.Remove(rest.lines));
    EXPECT_EQ(queue.Count(), 0u);
    // Removing the last line also removes the file, so an empty queue leaves nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(queue.file()));
}

TEST(AnalyticsQueue, AnAppendCutShortByACrashLosesOnlyItself) {
    test::ScratchDir dir;
    // The second event was being written when the game died.
    std::ofstream(dir / "analytics.jsonl") << Event(1) << "\n" << R"({"name":"Lev)";
    AnalyticsQueue queue(dir / "analytics.jsonl");
    // The file ends in the middle of a line. The new event has to start on a line of its own, or
    // it would be joined to the fragment and lost with it.
    ASSERT_TRUE(queue.Append(Event(3)));
    const AnalyticsQueue::Batch batch = queue.Front(10);
    ASSERT_EQ(batch.events.size(), 2u);
    EXPECT_EQ(batch.events[0], Event(1));
    EXPECT_EQ(batch.events[1], Event(3));
    // Lines count what stands in the file, not what could be read: two events and one torn line
    // make 3. Passing events.size() to Remove would take 2 lines and leave Event(3) to be sent
    // again.
    EXPECT_EQ(batch.lines, 3u);
    EXPECT_EQ(batch.torn, 1u);
    ASSERT_TRUE(queue.Remove(batch.lines));
    EXPECT_EQ(queue.Count(), 0u);
}

TEST(AnalyticsSender, DeliversEveryEventOnceInBatchesAndEmptiesTheQueue) {
    test::ScratchDir dir;
    LoopbackHttpServer server;
    server.Start();
    AnalyticsQueue queue(dir / "analytics.jsonl");
    for (int i = 1; i <= 10; ++i) queue.Append(Event(i));
    // Declared after the queue, so it is destroyed before the queue it works on.
    AnalyticsSender sender(queue, Fast(server.url()));
    sender.Start();
    // The first ten must have arrived before the eleventh is queued. Otherwise it could join the
    // last batch, and 4 + 4 + 3 would make three requests instead of four.
    ASSERT_TRUE(LoopbackHttpServer::WaitFor([&] { return server.lines().size() >= 10; }));
    queue.Append(Event(11));  // a later event wakes the sender
    sender.Wake();
    // Waits on the sender's own count, because the server has the lines before the sender has
    // handled the reply.
    ASSERT_TRUE(LoopbackHttpServer::WaitFor([&] { return sender.status().delivered == 11; }));
    sender.Stop();
    std::vector<std::string> expected;
    for (int i = 1; i <= 11; ++i) expected.push_back(Event(i));
    // Comparing the whole list checks the order too, and an event sent twice would make it longer.
    EXPECT_EQ(server.lines(), expected);
    EXPECT_EQ(server.requests(), 4);  // 4 + 4 + 2, then 1
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_EQ(sender.status().failures, 0u);
}

TEST(AnalyticsSender, EventsStayQueuedWhileTheServerIsDownOrRefusesThem) {
    struct Case {
        const char* what;
        bool listening;
        int status;
    };
    for (Case c : {Case{"nothing listens", false, 200}, Case{"server error", true, 503}, Case{"bad request", true, 400}}) {
        SCOPED_TRACE(c.what);
        test::ScratchDir dir;
        LoopbackHttpServer server;
        // The sender's address is fixed when it is built, so the case with no listener needs a
        // port number now, which the server takes later.
        const uint16_t port = c.listening ? server.Start() : test::UnusedLoopbackPort();
        server.SetStatus(c.status);
        AnalyticsQueue queue(dir / "analytics.jsonl");
        for (int i = 1; i <= 3; ++i) queue.Append(Event(i));
        AnalyticsSender sender(queue, Fast("http://127.0.0.1:" + std::to_string(port) + "/events"));
        sender.Start();
        // Tried more than once: the back-off retries.
        ASSERT_TRUE(LoopbackHttpServer::WaitFor([&] { return sender.status().failures >= 3; }));
        // A refusal removes nothing, and a 400 is treated like a 503: the events are kept and
        // tried again.
        EXPECT_EQ(queue.Count(), 3u);
        EXPECT_FALSE(sender.status().lastError.empty());
        // The server comes (back) up and accepts.
        server.SetStatus(200);
        if (!c.listening) server.Start(port);
        ASSERT_TRUE(LoopbackHttpServer::WaitFor([&] { return sender.status().delivered == 3; }));
        sender.Stop();
        EXPECT_EQ(server.lines(), (std::vector<std::string>{Event(1), Event(2), Event(3)}));
        EXPECT_EQ(queue.Count(), 0u);
        // A successful delivery clears the error left by the earlier failures.
        EXPECT_TRUE(sender.status().lastError.empty());
    }
}

TEST(AnalyticsSender, StoppingEndsATransferInFlightAndKeepsItsEvents) {
    test::ScratchDir dir;
    LoopbackHttpServer server;
    server.Start();
    server.SetHang(true);
    AnalyticsQueue queue(dir / "analytics.jsonl");
    queue.Append(Event(1));
    AnalyticsSender sender(queue, Fast(server.url()));
    sender.Start();
    // Stopping before the request had arrived would test an idle sender, not a transfer in flight.
    ASSERT_TRUE(LoopbackHttpServer::WaitFor([&] { return server.requests() == 1; }));
    sender.Stop();  // returns although the server never answers
    EXPECT_EQ(sender.status().delivered, 0u);
    // An event leaves the queue on a good reply, not on being sent. The server has seen this one,
    // yet it would be sent again by a later sender.
    EXPECT_EQ(queue.Count(), 1u);
}

// A content folder holding only settings.json.
struct Settings {
    test::ScratchDir dir;
    // The temporary stream closes at the end of the statement, so the file is complete before an
    // engine reads it.
    explicit Settings(const std::string& json) { std::ofstream(dir / "settings.json") << json; }
};

TEST(AnalyticsSystem, TheEndpointSetting) {
    // The cases are about the settings file alone, so the test stops here if the environment
    // already sets an endpoint.
    ASSERT_EQ(std::getenv(AnalyticsSystem::EndpointVariable), nullptr);
    struct Case {
        const char* settings;
        bool valid;
        const char* endpoint;
    };
    // A missing key and an empty string both mean no endpoint. Another scheme, a bare path and a
    // number are refused.
    for (Case c : {Case{R"({})", true, ""}, Case{R"({"analyticsEndpoint": ""})", true, ""},
                   Case{R"({"analyticsEndpoint": "https://example.invalid/e"})", true, "https://example.invalid/e"},
                   Case{R"({"analyticsEndpoint": "ftp://127.0.0.1/e"})", false, ""},
                   Case{R"({"analyticsEndpoint": "/etc/passwd"})", false, ""},
                   Case{R"({"analyticsEndpoint": 8080})", false, ""}}) {
        SCOPED_TRACE(c.settings);
        Settings folder(c.settings);
        test::TestEngine engine(test::EngineOnly(folder.dir.path()));
        if (!c.valid) {
            try {
                // The setting is checked while the system is added, so a bad one shows at start-up
                // and not at the first send.
                engine->AddSystem<AnalyticsSystem>(engine.engine());
                ADD_FAILURE() << "accepted";
            } catch (const ContentError& e) {
                // The message has to name both the file and the key, so that whoever edits the
                // settings can find the mistake.
                EXPECT_NE(std::string(e.what()).find("settings.json"), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("analyticsEndpoint"), std::string::npos) << e.what();
            }
            continue;
        }
        AnalyticsSystem& system = engine->AddSystem<AnalyticsSystem>(engine.engine());
        EXPECT_EQ(system.endpoint(), c.endpoint);
    }
}

TEST(AnalyticsSystem, WithoutAnEndpointEventsAreQueuedAndNothingIsSent) {
    Settings folder(R"({"analyticsEndpoint": ""})");
    test::TestEngine engine(test::EngineOnly(folder.dir.path()));
    engine->AddSystem<AnalyticsSystem>(engine.engine());
    Analytics::SetBuildVersion("1.6");
    Analytics::NewProgressionEvent(ProgressionStatus::Start, "Level_001");  // before start-up: kept
    Analytics::Initialize();
    // A second call must change nothing: the batch below still holds two events, with the early
    // one queued once.
    Analytics::Initialize();
    EXPECT_TRUE(Analytics::IsInitialized());
    Analytics::NewProgressionEvent(ProgressionStatus::Fail, "Level_001");
    AnalyticsSystem* system = engine->GetSystem<AnalyticsSystem>();
    // With no sender to drain the queue, both events are still there to be read.
    EXPECT_EQ(system->sender(), nullptr);
    const AnalyticsQueue::Batch batch = system->queue().Front(10);
    ASSERT_EQ(batch.events.size(), 2u);
    const auto first = nlohmann::json::parse(batch.events[0]);
    const auto second = nlohmann::json::parse(batch.events[1]);
    EXPECT_EQ(first["status"], "start");
    EXPECT_EQ(first["name"], "Level_001");
    EXPECT_EQ(first["build"], "1.6");
    EXPECT_TRUE(first["time"].is_number());
    EXPECT_EQ(second["status"], "fail");
    // Both events carry the same level name, so the id is what tells them apart.
    EXPECT_NE(first["id"], second["id"]);
    EXPECT_EQ(system->queue().file(), engine.dataDir() / "analytics.jsonl");
}

}  // namespace
}  // namespace bassline
