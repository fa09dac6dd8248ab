// Bad input the platform layer meets on a player's device: a kept file that is something else
// than a file, a value of the wrong type, a stray entry where a save's temporary goes, an
// endpoint that is refused, a server that refuses every batch. Each row breaks one thing; the
// run goes on, says what it met, and loses nothing beyond the damaged part.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/content/component_registry.h"
#include "engine/content/content_error.h"
#include "engine/core/behaviour.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/services/analytics.h"
#include "engine/services/analytics_queue.h"
#include "engine/platform/file_io.h"
#include "engine/store/kept_fields_store.h"
#include "engine/store/preference_store.h"
#include "engine/scene/scene_manager.h"
#include "support/loopback_http_server.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The kept type of the kept_fields fixture ("done", "count", "speed" per level, "shared" for all).
class KeptFixture : public Behaviour {
public:
    std::string label;
    bool done = false;
    int count = 0;
    float speed = 1;
    int other = 0;
    int shared = 0;
    template <class V>
    void Visit(V& v) {
        v("label", label);
        v("done", done);
        v("count", count);
        v("speed", speed);
        v("other", other);
        v("shared", shared);
    }
};

// Something that could make a read wait for ever is let go after a while (a FIFO gets a writer
// that closes at once), and says so: a test that would hang fails instead.
class HangGuard {
public:
    explicit HangGuard(fs::path fifo) : fifo_(std::move(fifo)) {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (done_.wait_for(lock, 20s, [this] { return finished_; })) return;
            fired_ = true;
            const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        });
    }
    ~HangGuard() { Finish(); }
    bool Finish() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        if (thread_.joinable()) thread_.join();
        return fired_;
    }

private:
    fs::path fifo_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

struct Game {
    test::TestEngine engine{{.contentDir = test::FixtureContent("kept_fields")}};

    fs::path Data(const char* name) const { return engine.dataDir() / name; }
    fs::path KeptFile() const { return Data(KeptFieldsStore::FileName); }
    void Restart() {
        engine.Restart();
        engine->registry().Add<KeptFixture>("KeptFixture");
    }
    KeptFixture& LoadRoom() {
        engine.LoadFile("scenes/room.json");
        return *SceneManager::GetActiveScene().FindByPath("Room/Box")->GetComponent<KeptFixture>();
    }
};

void MakeFifo(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }
void LinkToZero(const fs::path& path) { fs::create_symlink("/dev/zero", path); }
// A kept-fields file of the store's shape, `bytes` long: the room's slot empty and a slot of
// another level padded with a string.
void WriteStoreOfSize(const fs::path& path, size_t bytes) {
    const std::string head = R"({"version": 1, "slots": {"room": {}, "level-9": {"Pad": {"KeptFixture": {"label": ")";
    const std::string tail = R"("}}}}})";
    std::ofstream(path) << head << std::string(bytes - head.size() - tail.size(), 'x') << tail;
}

// A sparse file one byte over the limit: no disk is used.
void MakeHuge(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kMaxKeptFileBytes + 1)), 0);
    ::close(fd);
}

// What was set aside is kept for support; the file the game writes afterwards is a plain one.
void ExpectSetAsideAndReplaced(const fs::path& file) {
    EXPECT_TRUE(fs::exists(fs::symlink_status(file.string() + ".damaged-1"))) << "set aside";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << "written anew as a regular file";
}

// One warning naming `what`, quoting at most a short excerpt of the bad value.
void ExpectOneShortWarningNaming(const Debug::Capture& log, const std::string& what) {
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(what, LogLevel::Warning)) << what;
    for (const auto& line : log.lines()) EXPECT_LT(line.text.size(), 400u) << line.text.substr(0, 400);
}

// A kept progress value survives: changed, written, read back by a restarted game.
void ExpectKeptProgressSurvives(Game& run, KeptFixture& box) {
    box.count = 41;
    run.engine.Step();
    run.Restart();
    EXPECT_EQ(run.LoadRoom().count, 41) << "progress is saved again";
}

TEST(BadInput, ADamagedKeptFileCostsOnlyItsDamagedPart) {
    struct Case {
        const char* name;
        std::function<void(Game&)> damage;  // to the data directory, before the game starts
        std::function<void(Game&, const Debug::Capture&)> check;
        const char* fifo = nullptr;  // a FIFO the run could wait on
    };
    const Case cases[] = {
        {"one preference of the wrong type",
         [](Game& run) {
             std::ofstream(run.Data("preferences.json")) << R"({"CurrentLevel": 7, "Music": "on", "Vibration": 0})";
         },
         [](Game& run, const Debug::Capture& log) {
             EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 7) << "the level reached is kept";
             EXPECT_EQ(PlayerPrefs::GetInt("Vibration", 1), 0);
             EXPECT_EQ(PlayerPrefs::GetInt("Music", 1), 1) << "the bad key reads as its default";
             EXPECT_TRUE(log.Contains("Preference \"Music\" in " + run.Data("preferences.json").string(), LogLevel::Warning));
             EXPECT_FALSE(fs::exists(run.Data("preferences.json.damaged-1"))) << "the file is not set aside";
         }},
        {"the preference file is a FIFO", [](Game& run) { MakeFifo(run.Data("preferences.json")); },
         [](Game& run, const Debug::Capture& log) {
             EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 1);
             EXPECT_TRUE(log.Contains("is not a regular file", LogLevel::Warning));
             PlayerPrefs::SetInt("CurrentLevel", 3);
             ExpectSetAsideAndReplaced(run.Data("preferences.json"));
             run.Restart();
             EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 3);
         },
         "preferences.json"},
        {"the preference file is a link to /dev/zero", [](Game& run) { LinkToZero(run.Data("preferences.json")); },
         [](Game& run, const Debug::Capture& log) {
             EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 1);
             EXPECT_TRUE(log.Contains("is not a regular file", LogLevel::Warning));
             PlayerPrefs::SetInt("CurrentLevel", 3);
             ExpectSetAsideAndReplaced(run.Data("preferences.json"));
         }},
        {"the kept-fields file is a FIFO", [](Game& run) { MakeFifo(run.KeptFile()); },
         [](Game& run, const Debug::Capture& log) {
             KeptFixture& box = run.LoadRoom();
             EXPECT_EQ(box.count, 3) << "designer values";
             EXPECT_TRUE(log.Contains("Kept-fields file " + run.KeptFile().string() + " is damaged (is not a regular file)",
                                      LogLevel::Warning));
             box.count = 5;
             run.engine.Step();
             ExpectSetAsideAndReplaced(run.KeptFile());
             ExpectKeptProgressSurvives(run, run.LoadRoom());
         },
         KeptFieldsStore::FileName},
        {"the kept-fields file is a link to /dev/zero", [](Game& run) { LinkToZero(run.KeptFile()); },
         [](Game& run, const Debug::Capture& log) {
             KeptFixture& box = run.LoadRoom();
             EXPECT_EQ(box.count, 3);
             EXPECT_TRUE(log.Contains("is damaged (is not a regular file)", LogLevel::Warning));
             box.count = 5;
             run.engine.Step();
             ExpectSetAsideAndReplaced(run.KeptFile());
         }},
        {"the kept-fields file is larger than any the game writes", [](Game& run) { MakeHuge(run.KeptFile()); },
         [](Game& run, const Debug::Capture& log) {
             EXPECT_EQ(run.LoadRoom().count, 3);
             EXPECT_TRUE(log.Contains("is damaged (is larger than", LogLevel::Warning));
             EXPECT_TRUE(fs::exists(run.KeptFile().string() + ".damaged-1"));
         }},
        {"a kept-fields file larger than a club needs",
         [](Game& run) { WriteStoreOfSize(run.KeptFile(), KeptFieldsStore::kMaxFileBytes + 1); },
         [](Game& run, const Debug::Capture& log) {
             EXPECT_EQ(run.LoadRoom().count, 3) << "designer values";
             EXPECT_TRUE(log.Contains("is damaged (is larger than 262144 bytes)", LogLevel::Warning));
             EXPECT_TRUE(fs::exists(run.KeptFile().string() + ".damaged-1"));
         }},
        {"a kept-fields file just under the limit, with slots of no use",
         [](Game& run) { WriteStoreOfSize(run.KeptFile(), KeptFieldsStore::kMaxFileBytes - 200); },
         [](Game& run, const Debug::Capture& log) {
             KeptFixture& box = run.LoadRoom();
             EXPECT_EQ(box.count, 3);
             box.count = 40;
             run.engine.Step();
             EXPECT_TRUE(log.Contains("slots of other levels are dropped", LogLevel::Warning));
             EXPECT_LE(fs::file_size(run.KeptFile()), KeptFieldsStore::kMaxFileBytes) << "it can be read back";
             ExpectKeptProgressSurvives(run, run.LoadRoom());
         }},
        {"a preference file larger than a few integers need",
         [](Game& run) {
             std::ofstream(run.Data("preferences.json"))
                 << R"({"CurrentLevel": 7, "Junk": ")" << std::string(PreferenceStore::kMaxFileBytes, 'x') << R"("})";
         },
         [](Game& run, const Debug::Capture& log) {
             EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 1);
             EXPECT_TRUE(log.Contains("is damaged (is larger than 65536 bytes)", LogLevel::Warning));
             EXPECT_TRUE(fs::exists(run.Data("preferences.json.damaged-1")));
         }},
        {"a preference file just under the limit, with keys of no use",
         [](Game& run) {
             std::ofstream prefs(run.Data("preferences.json"));
             prefs << R"({"CurrentLevel": 7)";
             for (int i = 0; i < 5400; ++i) prefs << ",\"k" << i << "\":1";
             prefs << "}";
         },
         [](Game& run, const Debug::Capture& log) {
             ASSERT_LT(fs::file_size(run.Data("preferences.json")), PreferenceStore::kMaxFileBytes);
             EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 7);
             PlayerPrefs::SetInt("Music", 0);  // laid out two spaces a key, it would not fit
             EXPECT_TRUE(log.Contains("only the preferences the game uses are kept", LogLevel::Warning));
             run.Restart();
             EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 7) << "the level reached is kept";
             EXPECT_EQ(PlayerPrefs::GetInt("Music", 1), 0);
         }},
        {"a folder named kept_fields.json.tmp",
         [](Game& run) { fs::create_directory(run.KeptFile().string() + ".tmp"); },
         [](Game& run, const Debug::Capture& log) {
             KeptFixture& box = run.LoadRoom();
             box.count = 40;
             run.engine.Step();
             EXPECT_FALSE(log.Contains("Could not write")) << "saves go on beside the stray folder";
             ExpectKeptProgressSurvives(run, run.LoadRoom());
             run.engine.StepSeconds(1.5f);
             ExpectKeptProgressSurvives(run, run.LoadRoom());
         }},
        {"a folder named preferences.json.tmp",
         [](Game& run) { fs::create_directory(run.Data("preferences.json.tmp")); },
         [](Game& run, const Debug::Capture& log) {
             PlayerPrefs::SetInt("CurrentLevel", 4);
             PlayerPrefs::SetInt("CurrentLevel", 5);
             EXPECT_FALSE(log.Contains("Could not write"));
             run.Restart();
             EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 5);
         }},
        {"a preference nested 30,000 deep",
         [](Game& run) {
             std::ofstream(run.Data("preferences.json"))
                 << R"({"CurrentLevel": 7, "Music": )" << std::string(30000, '[') << std::string(30000, ']') << "}";
         },
         [](Game& run, const Debug::Capture& log) {
             EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 7) << "the level reached is kept";
             EXPECT_EQ(PlayerPrefs::GetInt("Music", 1), 1);
             ExpectOneShortWarningNaming(log, "Preference \"Music\" in " + run.Data("preferences.json").string());
         }},
        {"a preference string of 60,000 characters",
         [](Game& run) {
             std::ofstream(run.Data("preferences.json"))
                 << R"({"CurrentLevel": 7, "Music": ")" << std::string(60000, 'x') << R"("})";
         },
         [](Game& run, const Debug::Capture& log) {
             EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 7);
             ExpectOneShortWarningNaming(log, "Preference \"Music\" in " + run.Data("preferences.json").string());
             EXPECT_TRUE(log.Contains("\"xxxxxxxx", LogLevel::Warning)) << "an excerpt of the value";
         }},
        {"the analytics queue holds events and then a million empty lines",
         [](Game& run) {
             std::ofstream queue(run.Data(AnalyticsSystem::FileName));
             for (size_t i = 0; i < AnalyticsQueue::kMaxEvents + 50; ++i)
                 queue << R"({"name":"Level_)" << i << R"(","status":"start"})" << "\n";
             queue << std::string(1000000, '\n');
         },
         [](Game& run, const Debug::Capture&) {
             AnalyticsQueue& queue = run.engine->GetSystem<AnalyticsSystem>()->queue();
             EXPECT_EQ(queue.Count(), AnalyticsQueue::kMaxEvents) << "the newest events, not the empty lines";
             EXPECT_EQ(queue.dropped(), 50u);
             EXPECT_EQ(queue.Front(1).events.at(0), R"({"name":"Level_50","status":"start"})");
             // Trimmed at once: the next start reads the events alone.
             EXPECT_LT(fs::file_size(run.Data(AnalyticsSystem::FileName)), 500000u);
         }},
        {"an analytics line nested 100,000 deep",
         [](Game& run) {
             std::ofstream(run.Data(AnalyticsSystem::FileName))
                 << R"({"name":"Level_001","status":"start"})" << "\n{\"a\":" << std::string(100000, '[')
                 << std::string(100000, ']') << "}\n" << R"({"name":"Level_002","status":"start"})" << "\n";
         },
         [](Game& run, const Debug::Capture& log) {
             AnalyticsQueue& queue = run.engine->GetSystem<AnalyticsSystem>()->queue();
             const AnalyticsQueue::Batch batch = queue.Front(10);
             ASSERT_EQ(batch.events.size(), 2u);
             EXPECT_EQ(batch.events[1], R"({"name":"Level_002","status":"start"})");
             ExpectOneShortWarningNaming(log, "nested more than");
         }},
        {"the analytics queue is a link to /dev/zero", [](Game& run) { LinkToZero(run.Data(AnalyticsSystem::FileName)); },
         [](Game& run, const Debug::Capture& log) {
             auto* analytics = run.engine->GetSystem<AnalyticsSystem>();
             ASSERT_NE(analytics, nullptr);
             EXPECT_EQ(analytics->queue().Count(), 0u);
             EXPECT_TRUE(log.Contains("is not a regular file", LogLevel::Warning));
             Analytics::NewProgressionEvent(ProgressionStatus::Start, "Level_001");
             ExpectSetAsideAndReplaced(run.Data(AnalyticsSystem::FileName));
             EXPECT_NE(ReadWholeFile(run.Data(AnalyticsSystem::FileName))->find("Level_001"), std::string::npos);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game run;
        c.damage(run);
        std::optional<HangGuard> guard;
        if (c.fifo) guard.emplace(run.Data(c.fifo));
        Debug::Capture log;
        run.Restart();
        c.check(run, log);
        if (guard) {
            EXPECT_FALSE(guard->Finish()) << "the run waited on the FIFO";
        }
    }
}

TEST(BadInput, ARefusedEndpointIsNamedWhereItCameFromAndItsPasswordIsNeverShown) {
    struct Case {
        const char* name;
        const char* environment;  // $BASSLINE_ANALYTICS_ENDPOINT, or null
        const char* settings;
        const char* named;        // what the error names
        const char* notNamed;
    };
    const Case cases[] = {
        {"from the environment", "ftp://player:hunter2@example.invalid/e", R"({"analyticsEndpoint": ""})",
         "$BASSLINE_ANALYTICS_ENDPOINT", "settings.json"},
        {"from the environment over a good setting", "file:///etc/passwd",
         R"({"analyticsEndpoint": "https://example.invalid/e"})", "$BASSLINE_ANALYTICS_ENDPOINT", "settings.json"},
        {"from settings.json", nullptr, R"({"analyticsEndpoint": "ftp://player:hunter2@example.invalid/e"})",
         "settings.json", "BASSLINE_ANALYTICS_ENDPOINT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir content;
        std::ofstream(content / "settings.json") << c.settings;
        if (c.environment) setenv(AnalyticsSystem::EndpointVariable, c.environment, 1);
        test::TestEngine engine(test::EngineOnly(content.path()));
        try {
            engine->AddSystem<AnalyticsSystem>(engine.engine());
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.named), std::string::npos) << what;
            EXPECT_EQ(what.find(c.notNamed), std::string::npos) << what;
            EXPECT_EQ(what.find("hunter2"), std::string::npos) << what;
        }
        unsetenv(AnalyticsSystem::EndpointVariable);
    }
}

TEST(BadInput, TheRedactedEndpoint) {
    struct Case {
        const char* url;
        const char* shown;
    };
    for (Case c : {Case{"https://player:hunter2@example.invalid/e", "https://***@example.invalid/e"},
                   Case{"http://token@127.0.0.1:8080/e?a=b@c", "http://***@127.0.0.1:8080/e?a=b@c"},
                   Case{"http://a@b:pw@host/", "http://***@host/"},
                   Case{"https://example.invalid/e@x", "https://example.invalid/e@x"},
                   Case{"not a url", "not a url"}})
        EXPECT_EQ(RedactedUrl(c.url), c.shown) << c.url;
}

// A server that refuses every batch: the warning shows the endpoint without its password, the
// queue stays bounded (the oldest go, counted, said once), and the frame's appends go on.
TEST(BadInput, AServerThatRefusesForEverKeepsTheQueueBoundedAndThePasswordOutOfTheLog) {
    test::LoopbackHttpServer server;
    const uint16_t port = server.Start();
    server.SetStatus(400);
    test::ScratchDir content;
    std::ofstream(content / "settings.json") << "{}";
    test::TestEngine engine(test::EngineOnly(content.path()));
    // A backlog from earlier runs, already over the bound.
    {
        std::ofstream queue(engine.dataDir() / AnalyticsSystem::FileName);
        for (size_t i = 0; i < AnalyticsQueue::kMaxEvents + 5; ++i)
            queue << R"({"name":"Level_)" << i << R"(","status":"start"})" << "\n";
    }
    Debug::Capture log;
    AnalyticsSenderOptions options;
    options.endpoint = "http://player:hunter2@127.0.0.1:" + std::to_string(port) + "/events";
    options.firstRetry = 10ms;
    options.longestRetry = 20ms;
    AnalyticsSystem& system = engine->AddSystem<AnalyticsSystem>(engine.engine(), options);
    EXPECT_EQ(system.queue().Count(), AnalyticsQueue::kMaxEvents);
    EXPECT_EQ(system.queue().dropped(), 5u);
    EXPECT_EQ(system.queue().Front(1).events[0], R"({"name":"Level_5","status":"start"})") << "the oldest went";
    system.Initialize();
    ASSERT_TRUE(test::LoopbackHttpServer::WaitFor([&] { return system.sender()->status().failures >= 3; }));
    for (int i = 0; i < 20; ++i) {
        system.NewProgressionEvent(ProgressionStatus::Start, "Level_" + std::to_string(100000 + i));
        engine.Step();
    }
    EXPECT_EQ(system.queue().Count(), AnalyticsQueue::kMaxEvents);
    EXPECT_EQ(system.queue().dropped(), 25u);
    system.OnQuit();
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "one warning for the drops, one for the refusals";
    EXPECT_TRUE(log.Contains("the oldest are dropped", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("***@127.0.0.1", LogLevel::Warning));
    EXPECT_FALSE(log.Contains("hunter2"));
    // The file is bounded too: trimmed when it was read, appended to since.
    AnalyticsQueue later(engine.dataDir() / AnalyticsSystem::FileName);
    EXPECT_EQ(later.Count(), AnalyticsQueue::kMaxEvents);
    EXPECT_EQ(later.Front(AnalyticsQueue::kMaxEvents).events.back(), system.queue().Front(AnalyticsQueue::kMaxEvents).events.back());
    EXPECT_EQ(later.dropped(), 20u) << "the file is compacted later, not at every drop";
}

// The sender removing and compacting while the frame appends: every event appended is either
// delivered once, in order, or still queued (in memory and in the file), and none is lost.
TEST(BadInput, AppendsWhileTheSenderCompactsAreNeverLost) {
    test::ScratchDir dir;
    const fs::path file = dir / "analytics.jsonl";
    std::vector<std::string> delivered;
    constexpr int kEvents = 6000;
    {
        AnalyticsQueue queue(file, kEvents);  // nothing is dropped
        for (int i = 0; i < 3000; ++i) queue.Append(R"({"n":)" + std::to_string(i) + "}");
        std::atomic<bool> stop{false};
        std::thread sender([&] {
            while (!stop.load()) {
                const AnalyticsQueue::Batch batch = queue.Front(50);
                delivered.insert(delivered.end(), batch.events.begin(), batch.events.end());
                queue.Remove(batch);
            }
        });
        for (int i = 3000; i < kEvents; ++i) queue.Append(R"({"n":)" + std::to_string(i) + "}");
        while (queue.Count() > 500) std::this_thread::yield();
        stop = true;
        sender.join();
        EXPECT_EQ(queue.dropped(), 0u);
    }
    AnalyticsQueue later(file, kEvents);
    const AnalyticsQueue::Batch rest = later.Front(kEvents);
    std::vector<std::string> all = delivered;
    all.insert(all.end(), rest.events.begin(), rest.events.end());
    ASSERT_EQ(all.size(), static_cast<size_t>(kEvents));
    for (int i = 0; i < kEvents; ++i) ASSERT_EQ(all[static_cast<size_t>(i)], R"({"n":)" + std::to_string(i) + "}");
    EXPECT_EQ(rest.torn, 0u);
}

}  // namespace
}  // namespace bassline
