// What the club earns while the game is closed, on the game's own club: the clock cases, the
// welcome-back panel and its button, and kills around the collect.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>

#include "engine/content/content_error.h"
#include "engine/core/debug.h"
#include "engine/platform/file_io.h"
#include "engine/store/kept_fields_store.h"
#include "engine/platform/wall_clock.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/money_manager.h"
#include "game/growth/away_earnings.h"
#include "game/ui/welcome_back.h"
#include "support/game/opened_club.h"
#include "support/injected_pointer.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"
#include "support/test_types.h"

namespace bassline {
namespace {

constexpr int kClub = 2;
constexpr int32_t kBalance = 100;

double Now() { return WallClock(0).Now(); }

// The grown club's kept fields with a balance, money left uncollected and the time it was left
// (a number of seconds, anything else, or no stamp at all).
void WriteLeftClub(const std::filesystem::path& dir, const std::optional<nlohmann::json>& leftAt, int32_t owed = 0) {
    test::WriteGrownClub(dir);
    const auto file = dir / KeptFieldsStore::FileName;
    nlohmann::json store = nlohmann::json::parse(*ReadWholeFile(file));
    store["slots"]["level-1"]["Managers"]["MoneyManager"]["moneyAmount"] = kBalance;
    if (owed) store["slots"]["level-1"]["AwayEarnings"]["AwayEarnings"]["owed"] = owed;
    if (leftAt) store["writtenAt"]["level-1"] = *leftAt;
    ASSERT_TRUE(WriteFileAtomic(file, store.dump()));
}

nlohmann::json ReadStore(const std::filesystem::path& dir) {
    return nlohmann::json::parse(*ReadWholeFile(dir / KeptFieldsStore::FileName));
}

// Sets (or with nullopt removes) the clock's offset for the engines started while it lives.
class ClockOffset {
public:
    explicit ClockOffset(std::optional<double> seconds) {
        if (seconds) setenv(WallClock::OffsetVariable, std::to_string(*seconds).c_str(), 1);
        else unsetenv(WallClock::OffsetVariable);
    }
    ~ClockOffset() { unsetenv(WallClock::OffsetVariable); }
};

// The first level's club, loaded as the game loads it, up to the frame after its look at the clock.
void OpenClub(Engine& engine) {
    engine.scenes().SetNextSlot("level-1");
    engine.scenes().LoadNow(kClub);
    for (int i = 0; i < 10 && !(AwayEarnings::instance && AwayEarnings::instance->checked()); ++i) engine.Step();
    engine.Step();
}

// The shipped content, kept fields in `dataDir`: the engine the kill test runs the game with.
EngineConfig GameConfig(const std::filesystem::path& dataDir) {
    EngineConfig config;
    config.contentDir = test::GameContent();
    config.dataDir = dataDir;
    return config;
}

int32_t Cap(const AwayEarnings& away) { return away.AmountFor(away.RatePerMinute(), std::numeric_limits<double>::max()); }

// The rate follows the club: every seat and bar bought, and the staff's shares on top.
TEST(AwayEarnings, TheGrownClubsRateCountsItsSeatsBarsAndStaff) {
    test::TestEngine engine;
    WriteLeftClub(engine.dataDir(), std::nullopt);
    OpenClub(engine.engine());
    const AwayEarnings& away = *AwayEarnings::instance;
    // Four tables of two and four lounge seats; three bars; one waiter and one bodyguard.
    EXPECT_FLOAT_EQ(away.RatePerMinute(),
                    (12 * away.moneyPerSeat + 3 * away.moneyPerBar) * (1 + away.waiterBonus + away.bodyguardBonus));
    EXPECT_EQ(away.AmountFor(10, 59.9), 9);
    EXPECT_EQ(away.AmountFor(10, 0), 0);
    EXPECT_EQ(away.AmountFor(10, -3600), 0);
    EXPECT_EQ(away.AmountFor(10, 1e12), static_cast<int32_t>(10 * away.awayCapMinutes));
    EXPECT_EQ(away.AmountFor(3e9f, 3600), std::numeric_limits<int32_t>::max()) << "saturates";
}

// Clocks and kept times: what the first frame credits, and how many warnings it gives.
TEST(AwayEarnings, TheTimeAwayComesFromTheKeptStampAndTheClock) {
    enum class Expect { Nothing, Hour, Cap, Kept };
    struct Case {
        const char* name;
        std::optional<nlohmann::json> leftAgo;  // seconds before now, or a stamp that is not a number
        std::optional<double> offset;
        int32_t owed;
        Expect expect;
        int warnings;
    };
    const Case cases[] = {
        {"an hour later", 3600, std::nullopt, 0, Expect::Hour, 0},
        {"the clock an hour ahead", 0, 3600, 0, Expect::Hour, 0},
        {"half a minute away", 30, std::nullopt, 0, Expect::Nothing, 0},
        {"the clock a minute back", 0, -60, 0, Expect::Nothing, 1},
        {"the stamp in the future", -86400, std::nullopt, 0, Expect::Nothing, 1},
        {"ten days later", 0, 864000, 0, Expect::Cap, 0},
        {"a stamp that is not a number", "yesterday", std::nullopt, 0, Expect::Nothing, 1},
        {"a level never left", std::nullopt, std::nullopt, 0, Expect::Nothing, 0},
        {"money left uncollected, just now", 0, std::nullopt, 500, Expect::Kept, 0},
        {"money left uncollected, back a day later", 86400, std::nullopt, 500, Expect::Cap, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClockOffset offset(c.offset);
        test::TestEngine engine;
        std::optional<nlohmann::json> stamp;
        if (c.leftAgo) stamp = c.leftAgo->is_number() ? nlohmann::json(std::floor(Now() - c.leftAgo->get<double>())) : *c.leftAgo;
        WriteLeftClub(engine.dataDir(), stamp, c.owed);
        Debug::Capture log;
        OpenClub(engine.engine());
        const AwayEarnings& away = *AwayEarnings::instance;
        int leftWarnings = 0;
        for (const LogLine& line : log.lines())
            if (line.level == LogLevel::Warning && line.text.find("was left") != std::string::npos) ++leftWarnings;
        EXPECT_EQ(leftWarnings, c.warnings);
        switch (c.expect) {
            case Expect::Nothing: EXPECT_EQ(away.owed, 0); break;
            case Expect::Hour:
                EXPECT_NEAR(away.awaySeconds(), 3600, 30);
                EXPECT_EQ(away.owed, away.AmountFor(away.RatePerMinute(), away.awaySeconds()));
                break;
            case Expect::Cap: EXPECT_EQ(away.owed, Cap(away)); break;
            case Expect::Kept: EXPECT_EQ(away.owed, c.owed); break;
        }
        EXPECT_EQ(WelcomeBack::instance->isShown(), away.owed > 0);
        EXPECT_EQ(WelcomeBack::instance->panel->activeInHierarchy(), away.owed > 0);
        EXPECT_EQ(MoneyManager::instance->moneyAmount, kBalance) << "nothing is credited before the button";
    }
}

// Clocks moved between runs, each run started just after the last one ended: the latest time
// the level was ever left stays, so going back and forth earns nothing, and an offset beyond
// 100 years moves nothing (its out-of-range stamp once paid the cap at the next start).
TEST(AwayEarnings, AClockMovedBackAndForthBetweenRunsEarnsNothing) {
    struct Case {
        const char* name;
        std::vector<double> offsets;  // one run each
        std::vector<bool> earns;
    };
    const Case cases[] = {
        {"set back an hour, then right again", {-3600, 0}, {false, false}},
        {"set back a day, then an hour, then right", {-86400, -3600, 0}, {false, false, false}},
        {"an offset beyond 100 years, then a normal start", {-1e19, 0}, {false, false}},
        {"a day ahead, then right again", {86400, 0}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestEngine engine;
        WriteLeftClub(engine.dataDir(), std::floor(Now()));
        for (size_t run = 0; run < c.offsets.size(); ++run) {
            SCOPED_TRACE(run);
            {
                const ClockOffset offset(c.offsets[run]);
                engine.Restart();
            }
            OpenClub(engine.engine());
            EXPECT_EQ(AwayEarnings::instance->owed > 0, c.earns[run]) << AwayEarnings::instance->awaySeconds();
            if (AwayEarnings::instance->owed > 0) WelcomeBack::instance->Collect();
            const auto stamp = ReadStore(engine.dataDir())["writtenAt"]["level-1"];
            ASSERT_TRUE(stamp.is_number_integer());
            EXPECT_GT(stamp.get<int64_t>(), 0) << "never an out-of-range stamp";
        }
    }
}

// An open game left without a touch earns as a closed one does: the stretch is credited on the
// next touch, through the welcome-back panel, with the same cap and the same one write; at
// quit, for the next start.
TEST(AwayEarnings, AnOpenGameLeftAloneEarnsOnTheNextTouch) {
    test::TestEngine engine;
    WriteLeftClub(engine.dataDir(), std::floor(Now()));
    OpenClub(engine.engine());
    AwayEarnings& away = *AwayEarnings::instance;
    WelcomeBack& panel = *WelcomeBack::instance;
    ASSERT_EQ(away.owed, 0);
    EXPECT_EQ(away.idleAwaySeconds, 300) << "five minutes";
    away.idleAwaySeconds = 61;  // the same path, sooner
    test::InjectedPointer finger;
    const auto touch = [&] {
        finger.Down(Vector2(500, 500));
        engine.Step();
        finger.Up();
        engine.Step();
    };

    engine.StepSeconds(62);
    EXPECT_EQ(away.owed, 0) << "paid on the next touch";
    EXPECT_NEAR(away.idleSeconds(), 62, 1);
    touch();
    const int32_t owed = away.AmountFor(away.RatePerMinute(), 62);
    ASSERT_GT(owed, 0);
    EXPECT_NEAR(away.owed, owed, 1);
    EXPECT_TRUE(panel.isShown());
    EXPECT_EQ(panel.timeText->text, "You were away 1 min");
    const nlohmann::json store = ReadStore(engine.dataDir());  // written at once, with its stamp
    EXPECT_EQ(store["slots"]["level-1"]["AwayEarnings"]["AwayEarnings"]["owed"], away.owed);
    EXPECT_GE(store["writtenAt"]["level-1"].get<double>(), std::floor(Now()) - 1);
    const int32_t credited = panel.Collect();
    EXPECT_EQ(MoneyManager::instance->moneyAmount, kBalance + credited);
    EXPECT_FALSE(panel.isShown());

    engine.StepSeconds(10);  // a short pause earns nothing
    touch();
    EXPECT_EQ(away.owed, 0);
    // Left alone far beyond the cap: the cap, once.
    away.awayCapMinutes = 0.5f;
    engine.StepSeconds(62);
    touch();
    EXPECT_EQ(away.owed, Cap(away));
    EXPECT_TRUE(panel.isShown()) << "the panel comes back after a collect";
    panel.Collect();

    // Left alone up to the quit: the next start shows it.
    away.awayCapMinutes = 120;
    engine.StepSeconds(62);
    engine.Restart();
    OpenClub(engine.engine());
    EXPECT_GT(AwayEarnings::instance->owed, 0);
    EXPECT_TRUE(WelcomeBack::instance->isShown());
}

// An hour away: the panel shows the time and the amount; its button credits the amount, and the
// store holds the credit, nothing owed and the new stamp at once; the next start shows nothing.
TEST(AwayEarnings, CollectingCreditsTheMoneyInOneWriteAndTheNextStartShowsNothing) {
    test::TestEngine engine;
    WriteLeftClub(engine.dataDir(), std::floor(Now() - 3600));
    OpenClub(engine.engine());
    WelcomeBack& panel = *WelcomeBack::instance;
    const int32_t amount = AwayEarnings::instance->owed;
    ASSERT_GT(amount, 0);
    EXPECT_EQ(panel.amountText->text, std::to_string(amount));
    EXPECT_EQ(panel.timeText->text, "You were away 1 h");

    const double pressed = Now();
    panel.collectButton->Press();
    EXPECT_EQ(MoneyManager::instance->moneyAmount, kBalance + amount);
    EXPECT_FALSE(panel.panel->activeInHierarchy());
    const nlohmann::json store = ReadStore(engine.dataDir());  // no frame has ended since the press
    EXPECT_EQ(store["slots"]["level-1"]["Managers"]["MoneyManager"]["moneyAmount"], kBalance + amount);
    EXPECT_EQ(store["slots"]["level-1"]["AwayEarnings"]["AwayEarnings"]["owed"], 0);
    EXPECT_GE(store["writtenAt"]["level-1"].get<double>(), std::floor(pressed));
    panel.collectButton->Press();
    EXPECT_EQ(MoneyManager::instance->moneyAmount, kBalance + amount) << "pressed twice, paid once";
    engine.Step(60);
    for (const Ref<RectTransform>& note : panel.flyingNotes) EXPECT_FALSE(note->gameObject()->activeSelf()) << "landed";

    engine.Restart();
    OpenClub(engine.engine());
    EXPECT_FALSE(WelcomeBack::instance->isShown());
    EXPECT_EQ(MoneyManager::instance->moneyAmount, kBalance + amount);
}

// Designer values that make no sense stop the load with an error naming the file and the field.
TEST(AwayEarnings, BadValuesAreContentErrorsNamingTheField) {
    struct Case {
        const char* type;
        const char* field;
        double value;
    };
    for (const Case c : {Case{"AwayEarnings", "moneyPerSeat", -1}, Case{"AwayEarnings", "moneyPerBar", -0.5},
                         Case{"AwayEarnings", "waiterBonus", -1}, Case{"AwayEarnings", "awayCapMinutes", -120},
                         Case{"AwayEarnings", "minimumAwaySeconds", -60}, Case{"AwayEarnings", "owed", -5},
                         Case{"WelcomeBack", "flightSeconds", -0.5}}) {
        test::ScratchDir content;
        std::filesystem::create_directories(content / "scenes");
        std::ofstream(content / "settings.json") << R"({"scenes": ["away"]})";
        const nlohmann::json scene{{"objects", {{{"name", "Away"}, {"components", {{{"type", c.type}, {c.field, c.value}}}}}}}};
        std::ofstream(content / "scenes" / "away.json") << scene.dump();
        test::TestEngine engine{test::WithContent(content.path())};
        try {
            engine.LoadFile("scenes/away.json");
            ADD_FAILURE() << c.field << " " << c.value << " loaded";
        } catch (const ContentError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("away.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
        }
    }
}

TEST(AwayEarnings, TheTimeAwayReadsAsMinutesHoursOrDays) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case c : {Case{59, "under a minute"}, Case{60, "1 min"}, Case{3599, "59 min"}, Case{3600, "1 h"},
                         Case{3660, "1 h 1 min"}, Case{48 * 3600 - 60, "47 h 59 min"}, Case{48 * 3600, "2 days"},
                         Case{864000, "10 days"}})
        EXPECT_EQ(WelcomeBack::AwayText(c.seconds), c.text) << c.seconds;
}

// Kills at random frames around the collect (a child process, killed with SIGKILL) leave the
// kept balance before or after the credit, never both (credited with money still owed) and never
// neither (the money gone) once the panel went; a restart then shows the panel again or nothing.
TEST(AwayEarnings, KillsAroundTheCollectNeitherPayTwiceNorLoseTheMoney) {
    constexpr int kRuns = 50;
    constexpr int kCollectFrame = 12;  // frames after the panel shows
    std::mt19937 random(22);
    int before = 0, after = 0;
    bool restartedBefore = false, restartedAfter = false;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        test::ScratchDir dir;
        test::PrepareDataDir(dir.path());
        WriteLeftClub(dir.path(), std::floor(Now() - 3600));
        const double started = std::floor(Now());
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The game: one byte a frame, 'C' once the button was pressed and the panel is gone.
            close(pipeFds[0]);
            Engine game(GameConfig(dir.path()));
            test::RegisterTestTypes(game);
            OpenClub(game);
            for (int frame = 0; frame < kCollectFrame + 120; ++frame) {
                if (frame == kCollectFrame && WelcomeBack::instance) {
                    WelcomeBack::instance->collectButton->Press();
                    if (write(pipeFds[1], "C", 1) != 1) _exit(3);
                }
                if (write(pipeFds[1], "f", 1) != 1) _exit(3);
                game.Step();
            }
            _exit(0);
        }
        close(pipeFds[1]);
        const int killAt = std::uniform_int_distribution<int>(0, 2 * kCollectFrame)(random);
        bool panelGone = false;
        char byte;
        for (int frames = 0; frames <= killAt && read(pipeFds[0], &byte, 1) == 1;) {
            if (byte == 'C') panelGone = true;
            else ++frames;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFds[0]);

        const nlohmann::json slot = ReadStore(dir.path())["slots"]["level-1"];
        const int32_t balance = slot["Managers"]["MoneyManager"]["moneyAmount"];
        const int32_t owed = slot.contains("AwayEarnings") ? slot["AwayEarnings"]["AwayEarnings"]["owed"].get<int32_t>() : 0;
        if (balance == kBalance) {
            ++before;
            EXPECT_FALSE(panelGone) << "killed at frame " << killAt << " after the panel went: the money is lost";
        } else {
            ++after;
            EXPECT_GT(balance, kBalance) << "killed at frame " << killAt;
            EXPECT_EQ(owed, 0) << "killed at frame " << killAt << ": credited and still owed";
            EXPECT_GE(ReadStore(dir.path())["writtenAt"]["level-1"].get<double>(), started)
                << "killed at frame " << killAt << ": credited with the old stamp, the hour would pay again";
        }
        // Restarted: the panel again with the money, or the money on the balance and no panel.
        bool& restarted = balance == kBalance ? restartedBefore : restartedAfter;
        if (restarted) continue;
        restarted = true;
        Engine game(GameConfig(dir.path()));
        test::RegisterTestTypes(game);
        OpenClub(game);
        EXPECT_EQ(MoneyManager::instance->moneyAmount, balance);
        EXPECT_EQ(WelcomeBack::instance->isShown(), balance == kBalance);
        if (balance == kBalance) {
            EXPECT_GT(AwayEarnings::instance->owed, 0);
        }
        game.Quit();
    }
    EXPECT_GT(before, 0) << "some kills came before the credit";
    EXPECT_GT(after, 0) << "some after it";
}

}  // namespace
}  // namespace bassline
