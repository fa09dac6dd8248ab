// The game out of sight (hidden, minimised, a phone's screen locked): the frame stands still and
// falls silent, the kept state is written at once, and back in sight a long absence is time away
// through the welcome-back panel, once; a short one is nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "engine/platform/file_io.h"
#include "engine/platform/wall_clock.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/kept_fields_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/growth/away_earnings.h"
#include "game/ui/welcome_back.h"
#include "support/game/opened_club.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

constexpr int kClub = 2;

nlohmann::json ReadStore(const std::filesystem::path& dir) {
    return nlohmann::json::parse(*ReadWholeFile(dir / KeptFieldsStore::FileName));
}

// The grown club, a level seen before and left just now, up to the frame after its look at the clock.
void OpenGrownClub(test::TestEngine& engine) {
    test::WriteGrownClub(engine.dataDir());
    Engine& e = engine.engine();
    e.scenes().SetNextSlot("level-1");
    e.scenes().LoadNow(kClub);
    for (int i = 0; i < 10 && !(AwayEarnings::instance && AwayEarnings::instance->checked()); ++i) e.Step();
    engine.Step(30);
}

TEST(OutOfSight, TheFrameStandsStillSilentAndTheKeptStateIsWrittenAtOnce) {
    test::TestEngine engine;
    OpenGrownClub(engine);
    Engine& e = engine.engine();
    const double time = e.time().time;
    const int64_t frame = e.time().frameCount;
    const double before = std::floor(WallClock(0).Now());
    std::filesystem::remove(engine.dataDir() / KeptFieldsStore::FileName);

    e.Hide();
    EXPECT_TRUE(e.hidden());
    EXPECT_TRUE(e.GetSystem<AudioSystem>()->device().paused()) << "silent within the frame";
    const nlohmann::json store = ReadStore(engine.dataDir());  // written by the hiding itself
    EXPECT_GE(store["writtenAt"]["level-1"].get<double>(), before);
    engine.Step(120);
    EXPECT_EQ(e.time().time, time) << "the clock stands still";
    EXPECT_EQ(e.time().frameCount, frame);

    e.Show(5);
    EXPECT_FALSE(e.GetSystem<AudioSystem>()->device().paused());
    engine.Step();
    EXPECT_EQ(e.time().frameCount, frame + 1) << "it goes on where it was";
    EXPECT_EQ(AwayEarnings::instance->owed, 0) << "five seconds are not time away";
    EXPECT_FALSE(WelcomeBack::instance->isShown());
}

TEST(OutOfSight, AnHourHiddenIsTimeAwayOnceThroughTheWelcomeBackAndKeptAtOnce) {
    test::TestEngine engine;
    OpenGrownClub(engine);
    Engine& e = engine.engine();
    AwayEarnings& away = *AwayEarnings::instance;
    const int32_t hour = away.AmountFor(away.RatePerMinute(), 3600);
    ASSERT_GT(hour, 0);

    e.Hide();
    e.Show(3600);
    engine.Step();
    EXPECT_EQ(away.owed, hour);
    EXPECT_EQ(away.awaySeconds(), 3600);
    WelcomeBack& panel = *WelcomeBack::instance;
    ASSERT_TRUE(panel.isShown());
    EXPECT_EQ(panel.timeText->text, "You were away 1 h");
    // Kept at the frame's end: a kill now loses nothing, and a restart does not count it again.
    EXPECT_EQ(ReadStore(engine.dataDir())["slots"]["level-1"]["AwayEarnings"]["AwayEarnings"]["owed"], hour);

    panel.collectButton->Press();
    EXPECT_EQ(away.owed, 0);
    engine.Step(60);
    EXPECT_FALSE(panel.panel->activeSelf());

    // Hidden again, longer than the cap: the panel comes back with the cap's amount, once.
    e.Hide();
    e.Show(10 * 3600);
    engine.Step();
    EXPECT_EQ(away.owed, away.AmountFor(away.RatePerMinute(), 1e18)) << "the same cap";
    EXPECT_TRUE(panel.panel->activeSelf());
    e.Show(3600);  // not hidden: nothing
    engine.Step();
    EXPECT_EQ(away.owed, away.AmountFor(away.RatePerMinute(), 1e18));
}

}  // namespace
}  // namespace bassline
