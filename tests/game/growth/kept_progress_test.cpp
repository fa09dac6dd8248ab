// Progress kept across runs: the balance, what was bought, half-paid prices and upgrade levels;
// a damaged or newer kept-fields file; a process killed while it pays.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/debug.h"
#include "engine/store/kept_fields_store.h"
#include "engine/ui/text.h"
#include "game/growth/growth_scene.h"
#include "game/growth/unlockable_ui.h"
#include "game/growth/upgradeable_ui.h"
#include "support/scratch_dir.h"
#include "support/test_types.h"

namespace bassline {
namespace {

// Plays the growth club until money has been spent, ends the run, starts again on the same data
// folder and compares what comes back with what was there. The fixture tests share one engine and
// the object pointers that Load fills in, so each start needs Load before those pointers are used
// again. Two of them replace the kept-fields file between the restart and Load, so the scene comes
// up against a bad file. The killed-process test leaves the fixture aside and builds its own
// engines through Payment: a reference run records the state at each frame, and forked runs are
// killed and checked against that record.
class KeptProgress : public test::GrowthScene {
protected:
    // Load follows the engine's restart because the fixture's pointers still refer to the objects
    // of the run before. The last step runs the first frame, so the tests see values and labels
    // after the life cycle has begun.
    void Restart() {
        engine.Restart();
        Load();
        engine.Step();
    }
    std::filesystem::path KeptFile() const { return engine.dataDir() / KeptFieldsStore::FileName; }
};

TEST_F(KeptProgress, ARestartComesBackWithTheBalanceTheBoughtPartsHalfPaidPricesAndLevels) {
    engine.Step();
    StandAt(PayPoint(*first));
    ASSERT_TRUE(engine.StepUntil([&] { return first->isUnlocked; }, 5).held);  // 91
    StandAt(PayPoint(*barUpgrade));
    ASSERT_TRUE(engine.StepUntil([&] { return barUpgrade->upgradeLevel == 1; }, 5).held);  // 12 in 5, 5, 2: 79
    StandAt(PayPoint(*second));
    ASSERT_TRUE(engine.StepUntil([&] { return second->UnlockCost() == 4; }, 5).held);  // two steps: 73
    StandAt(PayPoint(*playerUpgrade));
    ASSERT_TRUE(engine.StepUntil([&] { return playerUpgrade->MoneyCost() == 5; }, 5).held);  // one step of 10: 68
    // Away from the pay points no further step is paid; left on the player's upgrade point, the
    // balance would go on falling below 68 while the frames run.
    StandAt(Vector3(0, 0, -10));
    engine.Step(5);
    ASSERT_EQ(money->MoneyAmount(), 68);
    // Read before the restart, since afterwards barUpgrade points at the new run's object. A level
    // applied twice, or not at all, would give a different count.
    const int32_t layers = barUpgrade->bartender->spawnPoints.y;
    const int32_t capacity = player->gameObject()->GetComponent<WorkerStateManager>()->stackHeight;

    Restart();
    EXPECT_EQ(money->MoneyAmount(), 68);
    EXPECT_EQ(first->attachedUnlockType, EUnlockType::Unlocked);
    EXPECT_TRUE(first->mainParent->activeSelf());
    EXPECT_EQ(second->attachedUnlockType, EUnlockType::Unlockable);
    EXPECT_EQ(second->UnlockCost(), 4) << "the rest of the price, not the full price";
    EXPECT_EQ(second->unlockableUI->costText->text, "4");
    EXPECT_TRUE(second->unlockParent->activeSelf());
    EXPECT_EQ(barUpgrade->upgradeLevel, 1);
    EXPECT_EQ(barUpgrade->bartender->spawnPoints.y, layers) << "rebuilt from the design: two increments";
    EXPECT_EQ(barUpgrade->MoneyCost(), 24);
    EXPECT_EQ(playerUpgrade->MoneyCost(), 5) << "the unpaid part of the level";
    EXPECT_EQ(playerUpgrade->upgradeableUI->costText->text, "5");
    EXPECT_EQ(player->gameObject()->GetComponent<WorkerStateManager>()->stackHeight, capacity);

    // The kept rest must also be payable: 4 goes as 3 and then 1, taking the balance from 68 to
    // 64.
    StandAt(PayPoint(*second));
    ASSERT_TRUE(engine.StepUntil([&] { return second->isUnlocked; }, 5).held);
    EXPECT_EQ(money->MoneyAmount(), 68 - 4) << "two more steps finish it: 3 and the 1 left";
}

TEST_F(KeptProgress, ADamagedOrNewerFileIsSetAsideAndTheClubStartsFromItsDesign) {
    // The first text is JSON cut off in the middle, the second is well formed but carries a
    // version other than the 1 used elsewhere here. Both must end the same way.
    for (const std::string& bad : {std::string("{\"version\": 1, \"slots\": {\"growth\": [tr"),
                                   std::string("{\"version\": 2, \"slots\": {}}")}) {
        engine.Step();
        // A balance that differs from the designed 100, so progress surviving from this run would
        // show up in the check below.
        money->SetMoneyAmount(7);
        engine.Restart();
        // Emptied after the restart, so nothing the closing run writes can land over the bad file.
        // It also removes the first pass's set-aside copy, which is why both passes can expect the
        // suffix damaged-1.
        std::filesystem::remove_all(engine.dataDir());
        std::filesystem::create_directories(engine.dataDir());
        std::ofstream(KeptFile()) << bad;
        // Capturing begins before Load so that a warning given while the scene loads is caught.
        Debug::Capture log;
        Load();
        engine.Step();
        EXPECT_EQ(money->MoneyAmount(), 100) << bad;
        EXPECT_EQ(first->UnlockCost(), 9);
        const auto kept = engine.dataDir() / (std::string(KeptFieldsStore::FileName) + ".damaged-1");
        ASSERT_TRUE(std::filesystem::exists(kept)) << "kept for support";
        std::stringstream content;
        content << std::ifstream(kept).rdbuf();
        EXPECT_EQ(content.str(), bad);
        EXPECT_TRUE(log.Contains("set aside", LogLevel::Warning));
    }
}

// Here the file itself is readable and only one value is unusable, so the expected warning
// concerns the fields and not a file set aside. The level falls back to 0 and the cost to the
// designed 12.
TEST_F(KeptProgress, AKeptNegativeLevelIsRefusedAndThePointStartsFromItsDesign) {
    engine.Step();
    engine.Restart();
    std::ofstream(KeptFile()) << R"({"version": 1, "slots": {"growth": {"Bar": {"Upgradeable": {"upgradeLevel": -3}}}}})";
    Debug::Capture log;
    Load();
    engine.Step();
    EXPECT_EQ(barUpgrade->upgradeLevel, 0);
    EXPECT_EQ(barUpgrade->MoneyCost(), 12);
    EXPECT_TRUE(log.Contains("Kept fields not restored", LogLevel::Warning));
}

// One run of a long payment: balance 1000, a pad at 300, the player standing on it.
struct Payment {
    static constexpr int32_t kBalance = 1000;
    static constexpr int32_t kPrice = 300;

    explicit Payment(const std::filesystem::path& dataDir) {
        EngineConfig config;
        config.contentDir = test::FixtureContent("growth");
        config.dataDir = dataDir;
        // The same seed in each run lets a killed run be compared with the reference run frame by
        // frame.
        config.seed = 1;
        engine = std::make_unique<Engine>(config);
        test::RegisterTestTypes(*engine);
        engine->scenes().LoadFileNow("scenes/growth.json");
        pad = test::Find("Unlocks/First")->GetComponent<Unlockable>();
        money = MoneyManager::instance.get();
    }
    void Begin() {
        // Only a pad still at its scene price of 9 gets the long price and large balance; a partly
        // paid rest restored from the data folder is left as it is.
        if (pad->attachedUnlockType == EUnlockType::Unlockable && pad->UnlockCost() == 9) {
            pad->unlockCost = kPrice;  // a fresh start: the long price and the large balance
            money->moneyAmount = kBalance;
        }
        pad->designedCost = kPrice;  // as if designed so, in every run: a kept rest below it is kept
        engine->Step();
        auto* player = test::Find("Player");
        player->GetComponent<NavMeshAgent>()->Warp(pad->unlockPosition->position());
    }
    // Both numbers are taken together because they must belong to one moment: what has left the
    // balance must equal what has come off the price.
    std::pair<int32_t, int32_t> State() const { return {money->MoneyAmount(), pad->UnlockCost()}; }

    std::unique_ptr<Engine> engine;
    Unlockable* pad = nullptr;
    MoneyManager* money = nullptr;
};

TEST(KilledWhilePaying, ARestartAfterSigkillComesBackWithTheBalanceAndPriceOfOneMomentAtMostASecondOld) {
    // The uninterrupted run, frame by frame (frame 0: after Begin).
    std::vector<std::pair<int32_t, int32_t>> states;
    {
        test::ScratchDir data;
        Payment run(data.path());
        run.Begin();
        states.push_back(run.State());
        // The index in states is the number of frames stepped after Begin, and 260 covers the
        // latest kill below.
        for (int frame = 1; frame <= 260; ++frame) {
            run.engine->Step();
            states.push_back(run.State());
        }
        run.engine->Quit();
        // Guards the test itself: if payment had not begun or was already over by frame 150, the
        // kills would not interrupt a payment.
        ASSERT_LT(states[150].second, Payment::kPrice) << "paying";
        ASSERT_GT(states[150].second, 0) << "still paying at frame 150";
    }

    for (int killAt : {1, 7, 30, 59, 60, 61, 75, 119, 121, 150, 183, 200, 240, 260}) {
        test::ScratchDir data;
        // Output still buffered here would be copied into the child by fork and could be printed
        // twice.
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Payment run(data.path());
            run.Begin();
            run.engine->StepFrames(killAt);
            // SIGKILL cannot be caught, so no destructor, Quit or final flush runs, and the disk
            // holds only what was written during the frames. The _exit after it is reached only if
            // raise fails; it keeps the child out of the rest of the test, and the parent then
            // sees a normal exit and fails.
            raise(SIGKILL);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill at " << killAt;

        Payment again(data.path());
        // Begin is not called on this run, as it would set prices and step a frame; the pair is
        // what loading alone gave back.
        const auto restored = again.State();  // as restored, before any frame
        const auto [balance, rest] = restored;
        // With 850 left and 150 still to pay, 850 + (300 - 150) gives 1000. A balance and a price
        // saved at different moments of the payment would break the sum.
        EXPECT_EQ(balance + (Payment::kPrice - rest), Payment::kBalance) << "kill at " << killAt << ": money appeared or vanished";
        bool found = false;
        // A kill at frame 150 searches states 89 to 150, and one at frame 30 starts from 0. Both
        // halves of the pair must match the same frame.
        for (int frame = std::max(0, killAt - 61); frame <= killAt && !found; ++frame) found = states[frame] == restored;
        const bool untouched = restored == std::pair<int32_t, int32_t>{100, 9};  // no write yet: the design
        EXPECT_TRUE(found || (untouched && killAt < 61))
            << "kill at " << killAt << ": restored " << balance << " / " << rest << ", not a state of the last second";
        again.engine->Quit();
    }
}

}  // namespace
}  // namespace bassline
