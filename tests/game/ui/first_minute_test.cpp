// A newcomer's first minute, played with a finger on the joystick that goes only where the guide
// leads: through the tutorial with pauses at random moments and detours onto the rings on sale
// (none of which takes the starting money), the hint card never over what it points at; then the
// guide after the tutorial, to the money before a pad the player cannot pay for, to the first
// pads, and to the jukebox before the DJ booth.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/carry/beverage_item.h"
#include "game/economy/money.h"
#include "game/economy/money_manager.h"
#include "game/flow/game_manager.h"
#include "game/growth/unlockable.h"
#include "game/growth/upgradeable.h"
#include "game/player/camera_follow.h"
#include "game/player/player_movement.h"
#include "game/staff/worker_state_manager.h"
#include "game/stations/bartender.h"
#include "game/stations/dj_set.h"
#include "game/stations/ticket_master.h"
#include "game/ui/guide.h"
#include "game/ui/guide_target.h"
#include "game/ui/hint_card.h"
#include "game/ui/tutorial.h"
#include "game/ui/ui_manager.h"
#include "support/injected_pointer.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

test::TestEngineOptions FreshPlayer(uint32_t seed = 1) {
    test::TestEngineOptions options;
    options.freshPlayer = true;
    options.seed = seed;
    return options;
}

float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A finger on the joystick: drags from a fixed press towards a place on the floor, the stick
// turned by the camera's heading as a player turns it without thinking.
class Finger {
public:
    void Toward(const Vector3& from, const Vector3& to) {
        const CameraFollow* follow = Scene::FindObjectOfType<CameraFollow>();
        const float yaw = follow ? follow->yaw : 0.0f;
        const float angle = std::atan2(to.z - from.z, to.x - from.x) + glm::radians(yaw);
        if (!down_) {
            pointer_.Down(kPress);
            down_ = true;
            return;  // the stick appears under the finger first
        }
        wobble_ = 1 - wobble_;  // a finger is never quite still
        pointer_.Move(kPress + Vector2(std::cos(angle), std::sin(angle)) * 300.0f + Vector2(wobble_, 0));
    }
    void Lift() {
        if (!down_) return;
        pointer_.Up();
        down_ = false;
    }
    bool down() const { return down_; }

private:
    static constexpr Vector2 kPress{540, 900};
    test::InjectedPointer pointer_;
    bool down_ = false;
    float wobble_ = 0;
};

struct Club {
    Tutorial* tutorial = nullptr;
    Guide* guide = nullptr;
    PlayerMovement* movement = nullptr;
    WorkerStateManager* player = nullptr;
    bool Find() {
        tutorial = Scene::FindObjectOfType<Tutorial>();
        guide = Scene::FindObjectOfType<Guide>();
        movement = Scene::FindObjectOfType<PlayerMovement>();
        player = movement ? movement->gameObject()->GetComponent<WorkerStateManager>() : nullptr;
        return tutorial && guide && movement && player;
    }
};

// One step of following the guide: towards its target, lifting on arrival or with none.
void FollowGuide(Finger& finger, const Club& club) {
    if (!club.movement->isInputEnabled || !club.guide->targetPosition) return finger.Lift();
    const Vector3 at = club.movement->transform()->position();
    if (FlatDistance(at, *club.guide->targetPosition) < 0.5f) return finger.Lift();
    finger.Toward(at, *club.guide->targetPosition);
}

// Steps, deciding every fifth of a second, until `done` holds or `seconds` pass.
template <class Done>
bool FollowUntil(test::TestEngine& engine, Finger& finger, Club& club, Done done, float seconds) {
    const float end = Time::time() + seconds;
    while (Time::time() < end) {
        if (club.Find() && done()) return true;
        if (club.Find()) FollowGuide(finger, club);
        engine.Step(12);
    }
    return club.Find() && done();
}

// The rings that would take money now: pads for sale, upgrade points in the open club.
std::vector<Vector3> LiveRings() {
    std::vector<Vector3> rings;
    for (const Unlockable* pad : Scene::FindObjectsOfType<Unlockable>())
        if (pad->attachedUnlockType == EUnlockType::Unlockable && pad->unlockPosition &&
            pad->unlockPosition->gameObject()->activeInHierarchy())
            rings.push_back(pad->unlockPosition->position());
    for (const Upgradeable* point : Scene::FindObjectsOfType<Upgradeable>())
        if (point->upgradeTransform && point->upgradeTransform->gameObject()->activeInHierarchy())
            rings.push_back(point->upgradeTransform->position());
    return rings;
}

// What every ring still asks for, and the levels bought.
std::vector<int64_t> RingPrices() {
    std::vector<int64_t> prices;
    for (const Unlockable* pad : Scene::FindObjectsOfType<Unlockable>(true)) prices.push_back(pad->unlockCost);
    for (const Upgradeable* point : Scene::FindObjectsOfType<Upgradeable>(true)) {
        prices.push_back(point->moneyCost);
        prices.push_back(point->upgradeLevel);
    }
    return prices;
}

// Whether the hint card, as drawn, lies over the guide's target on the screen.
bool CardCoversTarget(const Club& club) {
    const UIManager* display = UIManager::instance.get();
    const HintCard* card = display && display->tutorialParent ? display->tutorialParent->GetComponent<HintCard>() : nullptr;
    const GameObject* target = club.guide->targetObject.get();
    if (!card || !card->card || !card->card->gameObject()->activeInHierarchy() || !target) return false;
    const Rect on = card->card->ScreenRect();
    for (const Vector3& point : {target->transform()->position(), *club.guide->targetPosition}) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(point);
        if (p.z > 0 && on.Contains(Vector2(p.x, p.y))) return true;
    }
    return false;
}

// A newcomer of its own (seed): follows the guide, but pauses now and then for a moment or a few
// seconds wherever it is, and at the start of a leg may wander onto a ring on sale and stand
// there; one in five holds its finger down from the logo on.
class TutorialWithPauses : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TutorialWithPauses, AlwaysFinishesAndSpendsNothingOnTheRings) {
    const uint32_t seed = GetParam();
    test::TestEngine engine(FreshPlayer(seed));
    std::mt19937 random(seed);
    auto chance = [&random](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    auto between = [&random](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    engine->scenes().LoadNow(0);
    Finger finger;
    Club club;
    const bool heldFromTheLogo = seed % 5 == 0;
    std::vector<int64_t> pricesAtStart;
    std::vector<ETutorialPhase> phases;
    float pauseUntil = -1;
    std::optional<Vector3> detour;
    float standUntil = -1;
    int framesCovered = 0;
    std::string story;  // what the finger did, for a failure
    while (Time::time() < 300) {
        engine.Step();
        if (!club.tutorial && !club.Find()) {
            if (heldFromTheLogo && Time::time() > 0.5f) finger.Toward(Vector3(0), Vector3(0, 0, 1));
            continue;
        }
        if (club.tutorial->phase == ETutorialPhase::NotStarted) continue;  // the club's first frame is still to come
        if (pricesAtStart.empty()) pricesAtStart = RingPrices();  // every ring priced on that frame
        if (club.tutorial->isTutorialOver) break;
        if (phases.empty() || phases.back() != club.tutorial->phase) {
            phases.push_back(club.tutorial->phase);
            if (club.tutorial->IsRunning() && chance(0.4)) {
                const std::vector<Vector3> rings = LiveRings();
                if (!rings.empty()) detour = rings[std::uniform_int_distribution<size_t>(0, rings.size() - 1)(random)];
            }
        }
        framesCovered += CardCoversTarget(club) ? 1 : 0;
        if (Time::frameCount() % 6 != 0) continue;  // a decision every 0.1 s
        const float now = Time::time();
        const Vector3 at = club.movement->transform()->position();
        if (!club.movement->isInputEnabled) {
            if (!heldFromTheLogo) finger.Lift();
            continue;
        }
        if (now < pauseUntil || now < standUntil) {
            finger.Lift();
            continue;
        }
        if (detour) {
            if (FlatDistance(at, *detour) > 0.4f) {
                finger.Toward(at, *detour);
                continue;
            }
            finger.Lift();
            standUntil = now + between(1.5f, 4.0f);
            story += " stood on a ring at " + std::to_string(now).substr(0, 5);
            detour.reset();
            continue;
        }
        if (chance(0.04)) {
            pauseUntil = now + between(0.3f, 3.0f);
            story += " paused at " + std::to_string(now).substr(0, 5);
            finger.Lift();
            continue;
        }
        FollowGuide(finger, club);
    }
    ASSERT_TRUE(club.tutorial) << "the club never loaded";
    EXPECT_TRUE(club.tutorial->isTutorialOver) << "stuck in phase " << static_cast<int>(club.tutorial->phase)
                                               << " at " << Time::time() << " s with " << MoneyManager::instance->moneyAmount
                                               << " money;" << story;
    const std::vector<ETutorialPhase> legs{ETutorialPhase::Jukebox, ETutorialPhase::DjBooth, ETutorialPhase::Bar,
                                           ETutorialPhase::Table};
    EXPECT_EQ(phases, legs) << "every leg, in order";
    EXPECT_EQ(RingPrices(), pricesAtStart) << "a ring took money during the tutorial;" << story;
    EXPECT_EQ(framesCovered, 0) << "the hint card lay over the guide's target";
}

INSTANTIATE_TEST_SUITE_P(Seeds, TutorialWithPauses, ::testing::Range(1u, 51u));

// A player standing still on a ring during the tutorial's camera views and its legs pays nothing;
// the same player pays as soon as the tutorial is over.
TEST(FirstMinute, NoRingTakesMoneyWhileTheTutorialRunsAndTheyDoOnceItIsOver) {
    test::TestEngine engine(FreshPlayer());
    engine->scenes().LoadNow(2);
    engine.Step();
    Club club;
    ASSERT_TRUE(club.Find());
    EXPECT_TRUE(GameManager::instance->isTutorialRunning);
    const Unlockable* table = SceneManager::GetActiveScene().FindByPath("Club/Tables/UnlockTable1")->GetComponent<Unlockable>();
    ASSERT_EQ(table->attachedUnlockType, EUnlockType::Unlockable);
    const int32_t price = table->unlockCost;
    club.player->gameObject()->GetComponent<NavMeshAgent>()->Warp(table->unlockPosition->position());
    engine.StepSeconds(6);  // through the first view into the jukebox's leg, standing on the pad
    EXPECT_EQ(club.tutorial->phase, ETutorialPhase::Jukebox);
    EXPECT_EQ(table->unlockCost, price);
    EXPECT_EQ(MoneyManager::instance->moneyAmount, 20);

    // The walk through ends (as a player who did it would leave it): the pad takes the money.
    Finger finger;
    ASSERT_TRUE(FollowUntil(engine, finger, club, [&] { return club.tutorial->isTutorialOver; }, 200));
    EXPECT_FALSE(GameManager::instance->isTutorialRunning);
    finger.Lift();
    MoneyManager::instance->SetMoneyAmount(100);
    club.player->gameObject()->GetComponent<NavMeshAgent>()->Warp(table->unlockPosition->position());
    EXPECT_TRUE(engine.StepUntil([&] { return table->attachedUnlockType == EUnlockType::Unlocked; }, 5).held);
}

// After the tutorial, in the same run: the guide leads to the cheapest pad (the money first while
// the player cannot pay it off) for its ring lessons, then, while the club is silent, to the
// jukebox for a player without records and to the DJ booth for one with them; the hint card says
// each.
TEST(FirstMinute, AfterTheTutorialTheGuideLeadsToTheMoneyThePadsAndTheRecordsBeforeTheBooth) {
    test::TestEngine engine(FreshPlayer(4));
    engine->scenes().LoadNow(0);
    Finger finger;
    Club club;
    ASSERT_TRUE(FollowUntil(engine, finger, club, [&] { return club.tutorial->isTutorialOver; }, 200));
    Guide* guide = club.guide;
    MoneyManager* money = MoneyManager::instance.get();
    const TicketMaster* booth = Scene::FindObjectOfType<TicketMaster>();
    auto ledTo = [&](const GameObject* object) { return guide->targetObject.get() == object; };
    auto ledToMoney = [&] {
        const GameObject* object = guide->targetObject.get();
        return object && (object == booth->gameObject() || object->GetComponent<Money>());
    };
    auto card = [] {
        const UIManager* display = UIManager::instance.get();
        return display->tutorialParent->GetComponent<HintCard>()->shownLine;
    };

    for (const char* path : {"Club/Tables/UnlockTable1", "Club/UnlockDanceFloor"}) {
        SCOPED_TRACE(path);
        const Unlockable* pad = SceneManager::GetActiveScene().FindByPath(path)->GetComponent<Unlockable>();
        ASSERT_EQ(pad->attachedUnlockType, EUnlockType::Unlockable);
        money->SetMoneyAmount(pad->unlockCost - 1);
        engine.Step(2);
        EXPECT_TRUE(ledToMoney()) << "led to " << (guide->targetObject ? guide->targetObject->Path() : "nowhere");
        EXPECT_TRUE(guide->hint == guide->boothHint || guide->hint == guide->pickupHint) << guide->hint;
        EXPECT_EQ(card(), guide->hint);
        money->SetMoneyAmount(200);
        engine.Step(2);
        EXPECT_TRUE(ledTo(pad->unlockPosition->gameObject()));
        EXPECT_EQ(card(), "Stand on a ring to buy");
        EXPECT_TRUE(FollowUntil(engine, finger, club, [&] { return pad->attachedUnlockType == EUnlockType::Unlocked; }, 60));
    }
    EXPECT_EQ(guide->ringLessonsLeft, 0);

    // The music runs out: an empty-handed player goes to the jukebox (the money first when it
    // cannot pay for a record), then to the booth with the records.
    ASSERT_TRUE(FollowUntil(engine, finger, club, [] { return UIManager::instance->isNoMusicShown(); }, 90));
    finger.Lift();
    club.player->RemoveAllBeverages();
    const Bartender* jukebox = nullptr;
    for (const Bartender* counter : Scene::FindObjectsOfType<Bartender>())
        if (counter->produceType == EOrderType::record) jukebox = counter;
    ASSERT_TRUE(jukebox);
    money->SetMoneyAmount(0);
    engine.Step(2);
    EXPECT_TRUE(ledToMoney());
    money->SetMoneyAmount(200);
    engine.Step(2);
    EXPECT_TRUE(ledTo(jukebox->gameObject()));
    EXPECT_EQ(card(), "Grab records from the jukebox");
    ASSERT_TRUE(FollowUntil(engine, finger, club, [&] {
        const BeverageItem* held = club.player->currentBeverage.get();
        return held && held->orderType == EOrderType::record && FlatDistance(club.movement->transform()->position(),
                                                                             jukebox->takeTransform->position()) > 1.6f;
    }, 40));
    engine.Step(2);
    ASSERT_TRUE(guide->target);
    EXPECT_TRUE(guide->target->onlyWithoutMusic) << "the booth's own mark";
    EXPECT_EQ(card(), "Give them to the DJ");
    EXPECT_TRUE(FollowUntil(engine, finger, club, [] { return DJSet::IsMusicOn(); }, 40));
    engine.Step(2);
    EXPECT_FALSE(guide->targetPosition) << "the music plays: nowhere to lead";
    EXPECT_EQ(card(), "");
}

// The card stands at the bottom, and moves to the top when what it points at lies under it
// there; it hides with no line and while the settings panel is open.
TEST(HintCardPlace, StandsClearOfWhatItPointsAt) {
    test::TestEngine engine;
    engine->scenes().LoadNow(2);
    engine.Step(2);
    Scene::FindObjectOfType<Guide>()->SetEnabled(false);  // the lines below are the test's
    UIManager* display = UIManager::instance.get();
    HintCard* card = display->tutorialParent->GetComponent<HintCard>();
    ASSERT_TRUE(card && card->card);
    const Camera* camera = Camera::main();
    auto worldAt = [camera](float screenY) { return camera->ScreenToWorldPoint(Vector3(540, screenY, 12)); };
    // A new line starts at the bottom; a point under it there sends it to the top.
    const struct {
        float screenY;
        bool atTop;
    } cases[] = {{card->bottomY, true}, {card->bottomY + 40, true}, {card->bottomY - 60, true}, {960, false},
                 {1920 - card->topY, false}, {1700, false}};
    for (const auto& c : cases) {
        const Vector3 point = worldAt(c.screenY);
        display->ShowHint("", point, point);
        for (int frame = 0; frame < 2; ++frame) {
            display->ShowHint("Stand on a ring to buy", point, point);
            engine.Step();
        }
        EXPECT_EQ(card->atTop, c.atTop) << "a point at y " << c.screenY;
        EXPECT_TRUE(card->card->gameObject()->activeInHierarchy());
        EXPECT_FALSE(card->card->ScreenRect().Contains(Vector2(540, c.screenY))) << "a point at y " << c.screenY;
    }
    // At the top, a point that comes under it there sends it back down.
    display->ShowHint("", worldAt(960), worldAt(960));
    display->ShowHint("Stand on a ring to buy", worldAt(card->bottomY), worldAt(card->bottomY));
    ASSERT_TRUE(card->atTop);
    display->ShowHint("Stand on a ring to buy", worldAt(1920 - card->topY), worldAt(1920 - card->topY));
    EXPECT_FALSE(card->atTop);
    display->ShowHint("", worldAt(960), worldAt(960));
    EXPECT_FALSE(card->card->gameObject()->activeSelf());
    display->settingsButton->Press();
    display->ShowHint("Stand on a ring to buy", worldAt(960), worldAt(960));
    EXPECT_FALSE(card->card->gameObject()->activeSelf()) << "under the open settings panel";
}

}  // namespace
}  // namespace bassline
