// The club's moments in the first club: a purchase that opens pads out of sight turns the camera
// to them and back, with the player's input off meanwhile; one whose new pads are in sight does
// not; the purchase that wins the level is shown (the camera on it, confetti) before the win
// card, which says that the money left goes on to the next club.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "game/economy/money_manager.h"
#include "game/events/event_manager.h"
#include "game/growth/unlockable.h"
#include "game/player/camera_view.h"
#include "game/player/player_movement.h"
#include "game/ui/moments.h"
#include "game/ui/ui_manager.h"
#include "support/game/opened_club.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

class ClubMoments : public ::testing::Test {
protected:
    test::TestEngine engine;
    Moments* moments = nullptr;
    PlayerMovement* movement = nullptr;

    void Load(const std::vector<std::string>& bought) {
        if (!bought.empty()) test::WriteBought(engine.dataDir(), bought);
        engine->scenes().LoadNow(0);  // through the flow: the level's kept fields come back
        ASSERT_TRUE(engine.StepUntil([] { return SceneManager::activeSceneIndex() == 2; }, 5).held);
        engine.Step(2);
        moments = Moments::instance.get();
        movement = Scene::FindObjectOfType<PlayerMovement>();
        ASSERT_TRUE(moments && movement);
        MoneyManager::instance->SetMoneyAmount(5000);
    }
    static Unlockable* Pad(const std::string& path) {
        return SceneManager::GetActiveScene().FindByPath(path)->GetComponent<Unlockable>();
    }
    // Stands the player on the pad until it is bought; the time of the purchase.
    float Buy(Unlockable* pad) {
        EXPECT_EQ(pad->attachedUnlockType, EUnlockType::Unlockable);
        movement->gameObject()->GetComponent<NavMeshAgent>()->Warp(pad->unlockPosition->position());
        EXPECT_TRUE(engine.StepUntil([pad] { return pad->attachedUnlockType == EUnlockType::Unlocked; }, 10).held);
        return Time::time();
    }
    bool Turned() const { return CameraView::Current() && CameraView::Current()->gameObject() == moments->view.get(); }
};

// Bought with the pads listed, the pad to buy, and whether the new pads it opens lie out of sight.
struct Purchase {
    const char* name;
    std::vector<std::string> before;
    std::string pad;
    bool turns;
    friend void PrintTo(const Purchase& p, std::ostream* os) { *os << p.name; }
};

class ClubMomentsTurn : public ClubMoments, public ::testing::WithParamInterface<Purchase> {};

TEST_P(ClubMomentsTurn, ANewAreaOutOfSightGetsTheCameraForAMoment) {
    const Purchase& purchase = GetParam();
    Load(purchase.before);
    Buy(Pad(purchase.pad));
    engine.Step();
    EXPECT_EQ(Turned(), purchase.turns);
    EXPECT_EQ(movement->isInputEnabled, !purchase.turns) << "input off while the camera is away";
    if (!purchase.turns) {
        EXPECT_FALSE(engine.StepUntil([this] { return Turned(); }, 2).held);
        return;
    }
    ASSERT_FALSE(moments->lookedAt.empty());
    const Vector3 looked = moments->lookedAt.back();
    engine.StepSeconds(moments->unlockHold * 0.8f);
    const Vector3 seen = Camera::main()->WorldToScreenPoint(looked);
    EXPECT_TRUE(seen.x > 0 && seen.x < 1080 && seen.y > 0 && seen.y < 1920) << "the camera came round to the new pad";
    EXPECT_TRUE(engine.StepUntil([this] { return !Turned() && movement->isInputEnabled; }, moments->unlockHold).held)
        << "and back, with the player's input";
}

INSTANTIATE_TEST_SUITE_P(
    Pads, ClubMomentsTurn,
    ::testing::Values(
        // The green bar at the back opens the waiter's pad by the jukebox, far out of sight.
        Purchase{"GreenBarOpensTheWaitersPad", {"Club/Tables/UnlockTable1", "Club/UnlockDanceFloor"}, "Club/Bar/UnlockBarGreen", true},
        // The second row's table opens its neighbour's pad, beside it.
        Purchase{"TableOpensItsNeighbour", {"Club/Tables/UnlockTable1", "Club/UnlockDanceFloor"}, "Club/Tables/UnlockTable2", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClubMoments, TheWinningPurchaseIsShownBeforeTheWinCard) {
    std::vector<std::string> allButTheLounge;
    for (const std::string& path : test::UnlockablesOf(std::string(BASSLINE_SOURCE_DIR) + "/content/scenes/club.json"))
        if (path != "Club/UnlockVipLounge") allButTheLounge.push_back(path);
    Load(allButTheLounge);
    UIManager* display = UIManager::instance.get();
    Unlockable* lounge = Pad("Club/UnlockVipLounge");
    const float bought = Buy(lounge);
    ASSERT_TRUE(engine.StepUntil([display] { return display->isLevelEnded(); }, 0.5f).held)
        << "the level is over at once: the guide stops";
    EXPECT_FALSE(display->winGameParent->activeInHierarchy()) << "the card waits";
    EXPECT_TRUE(Turned());
    EXPECT_FALSE(movement->isInputEnabled);
    const Vector3 place = lounge->unlockPosition->position();
    ASSERT_TRUE(engine.StepUntil([] { return SceneManager::GetActiveScene().FindByPath("Confetti(Clone)") != nullptr; }, 1.5f).held)
        << "confetti over the lounge";
    const Vector3 thrown = SceneManager::GetActiveScene().FindByPath("Confetti(Clone)")->transform()->position();
    EXPECT_LT(glm::distance(Vector3(thrown.x, 0, thrown.z), Vector3(place.x, 0, place.z)), 0.5f);
    const Vector3 seen = Camera::main()->WorldToScreenPoint(place);
    EXPECT_TRUE(seen.x > 0.2f * 1080 && seen.x < 0.8f * 1080 && seen.y > 0.2f * 1920 && seen.y < 0.8f * 1920)
        << "the lounge on the screen while the card waits: (" << seen.x << ", " << seen.y << ")";
    ASSERT_TRUE(engine.StepUntil([display] { return display->winGameParent->activeInHierarchy(); }, 4).held);
    EXPECT_NEAR(Time::time() - bought, moments->cardAfter, 0.2f);
    const Text* carried = display->winCarryText.get();
    ASSERT_TRUE(carried && carried->gameObject()->activeInHierarchy());
    EXPECT_EQ(carried->text, "Your " + std::to_string(MoneyManager::instance->moneyAmount) + " cash goes with you to the next club");
}

// A win with no purchase just before it (a club restored fully bought, a developer's key) shows
// the card at once.
TEST_F(ClubMoments, AWinWithoutAPurchaseShowsTheCardAtOnce) {
    Load({});
    engine.StepSeconds(2);
    EventManager::WinEvent();
    engine.Step();
    EXPECT_TRUE(UIManager::instance->winGameParent->activeInHierarchy());
    EXPECT_FALSE(Turned());
}

}  // namespace
}  // namespace bassline
