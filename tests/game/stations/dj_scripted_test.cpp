// The game from its first scene, driven by a touch script as the shipped program runs it: the
// player buys three records and hands them to the DJ booth. The music flag, the music, the
// dancers and the run-out are watched frame by frame.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_script_player.h"
#include "engine/platform/haptics.h"
#include "engine/scene/scene_manager.h"
#include "game/customers/customer_state_manager.h"
#include "game/staff/worker_state_manager.h"
#include "game/stations/dj_set.h"
#include "game/ui/ui_manager.h"
#include "support/game/opened_club.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

test::TestEngineOptions Seeded(uint32_t seed) {
    test::TestEngineOptions options;
    options.seed = seed;
    return options;
}

TEST(DJBoothScripted, ThreeRecordsKeepTheClubDancingForThreeRecordTimesThenOneRunOut) {
    test::TestEngine engine(Seeded(3));
    // The script player is added before the first scene loads, so it is already in place for the
    // first frame stepped.
    engine->AddSystem<InputScriptPlayer>(
        InputScript::Load(std::string(BASSLINE_TEST_FIXTURES) + "/music/three_records.script"));
    test::WriteOpenedClub(engine.dataDir());  // every table and the dance floor bought already
    engine->scenes().LoadNow(0);
    Debug::Capture log;

    DJSet* booth = nullptr;
    auto musicOn = [] { return DJSet::IsMusicOn(); };
    float onAt = -1;
    // The booth is looked up after each step until its path exists in the active scene. The lookup
    // also runs in the step that turns the music on, so the loop cannot end on the flag without
    // having tried to find the booth in that frame.
    while (Time::time() < 20 && !musicOn()) {
        engine.Step();
        GameObject* found = booth ? nullptr : SceneManager::GetActiveScene().FindByPath("Club/Stage/DJSet");
        if (found) booth = found->GetComponent<DJSet>();
    }
    ASSERT_TRUE(booth && musicOn()) << "the player reached the booth with records";
    onAt = Time::time();
    const int warnings = Haptics::warningCount();
    EXPECT_EQ(warnings, 1) << "the silent start";
    const auto* player = dynamic_cast<const WorkerStateManager*>(booth->playerWorkerStateManager.get());

    // Dancers: every check during the music pleases; none is let down.
    std::map<CustomerStateManager*, std::string> previous;
    // Both counts go by the state that follows CustomerDanceState: satisfaction is a pleased
    // dancer, anything else, even no state, is one let down.
    int pleasedDancers = 0;
    int letDown = 0;
    size_t handedOver = 0;
    // Only a ceiling that ends the loop if the music never stops. It allows 1 s per record beyond
    // its duration where 0.4 s is expected, and the loop adds 5 s more.
    const float threeRecords = 3 * (booth->singleRecordDuration + 1);
    while (musicOn() && Time::time() - onAt < threeRecords + 5) {
        engine.Step();
        // Waiting records plus the one playing. The sum falls as records are used up, so the peak
        // is kept.
        handedOver = std::max(handedOver, booth->takenRecord.size() + (booth->activeRecord ? 1u : 0u));
        EXPECT_TRUE(player->stackedBeverages.empty() || Time::time() - onAt < 1.0f) << "the tray is emptied onto the plate";
        for (CustomerStateManager* customer : Scene::FindObjectsOfType<CustomerStateManager>()) {
            const std::string now = customer->currentState ? customer->currentState->Name() : "";
            // A customer seen for the first time gets an empty previous state here, so it cannot
            // count as leaving the dance.
            if (previous[customer] == "CustomerDanceState" && now != "CustomerDanceState") {
                if (now == "CustomerSatisfactionState") ++pleasedDancers;
                else ++letDown;
            }
            previous[customer] = now;
        }
        // The flag is read again because the step above may have just cleared it. The first 0.4 s
        // are let pass, as the source may start later than the flag.
        if (musicOn() && Time::time() - onAt > 0.4f) {
            EXPECT_TRUE(booth->music->isPlaying());
        }
    }
    const float playing = Time::time() - onAt;
    // Each record takes its duration plus 0.4 s: at 10 s a record, three would last 31.2 s. The
    // tolerance is one and a half frames at 60 a second, since both ends are only seen after a
    // whole step.
    EXPECT_NEAR(playing, 3 * (0.3f + booth->singleRecordDuration + 0.1f), 1.5f / 60);
    EXPECT_EQ(handedOver, 3u);
    EXPECT_GT(pleasedDancers, 0);
    EXPECT_EQ(letDown, 0);
    int throws = 0;
    for (const LogLine& line : log.lines())
        if (line.text.find("is pleased and throws 3 money") != std::string::npos) ++throws;
    EXPECT_GE(throws, pleasedDancers) << "each pleased dancer throws its dance count (3)";

    engine.Step(2);
    EXPECT_FALSE(booth->music->isPlaying());
    EXPECT_EQ(Haptics::warningCount(), warnings + 1) << "one pulse for the run-out";
    EXPECT_TRUE(UIManager::instance->isNoMusicShown()) << "the indicator is called";
}

}  // namespace
}  // namespace bassline
