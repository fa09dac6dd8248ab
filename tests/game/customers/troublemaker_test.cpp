// Troublemakers in the real club: the course from the spawner through three drinks to vomit
// beside seated customers, the player leading one out, one held too long that breaks free, the
// vomit itself, a small club where no spot lies far enough, and the trash can.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/content/field_writer.h"
#include "engine/core/debug.h"
#include "engine/runtime/engine.h"
#include "game/pools/pool_manager.h"
#include "game/customers/spot_manager.h"
#include "game/player/player_movement.h"
#include "game/stations/trash_can.h"
#include "tests/game/customers/trouble_fixture.h"

namespace bassline {
namespace {

class Troublemakers : public test::ClubWithTrouble {
protected:
    void SetUp() override {
        ClubWithTrouble::SetUp();
        PlayerAway();
    }
    static std::vector<Vomit*> Vomits() { return Scene::FindObjectsOfType<Vomit>(); }
};

TEST_F(Troublemakers, DrinkThreeTimesThenVomitBesideSeatedCustomersWhoFleeWithinReach) {
    manager->StartTBSpawner();
    ASSERT_TRUE(engine.StepUntil([&] { return !manager->activeTM.empty(); }, 12.1f).held) << "the spawner waits 5 to 12 s";
    CustomerStateManager* tm = manager->activeTM.front().get();
    engine.Step();
    EXPECT_EQ(tm->eCustomerType, ECustomerType::troublemaker);
    EXPECT_EQ(tm->chosenModel, 5) << "the troublemaker's own look";
    EXPECT_EQ(tm->transform()->parent(), manager->transform());
    EXPECT_FALSE(tm->tmSearchForCustomerState.canBeTaken) << "not before it starts making trouble";

    // Three drinks at hang-around points; the customers sit down during the third.
    Debug::Capture story;
    auto drinks = [&] {
        return std::count_if(story.lines().begin(), story.lines().end(),
                             [](const LogLine& line) { return line.text.find("drinks at a hang-around point") != std::string::npos; });
    };
    std::vector<CustomerStateManager*> seated;
    const std::vector<Transform*> seats = {Spot(Table(0) + "/SitPointL"), Spot(Table(0) + "/SitPointR"),
                                           Spot(Table(3) + "/SitPointR")};
    ASSERT_TRUE(engine.StepUntil(
        [&] {
            if (drinks() == 3 && seated.empty()) {
                EXPECT_EQ(Animation(tm), "TmDrink");
                const Vector3 at = tm->transform()->position();
                const auto& points = spots->TMHangArroundTransforms;
                EXPECT_TRUE(std::any_of(points.begin(), points.end(),
                                        [&](const Ref<Transform>& p) { return glm::distance(p->position(), at) < 1.5f; }))
                    << "drinks at a hang-around point";
                for (Transform* seat : seats) seated.push_back(SendTo(seat));
            }
            return tm->currentState == &tm->tmGoToVomitSpotState;
        },
        90).held);
    EXPECT_EQ(drinks(), 3);
    EXPECT_EQ(tm->tmHangAroundState.hangAroundCounter, 0) << "the series is over";
    EXPECT_TRUE(tm->tmSearchForCustomerState.canBeTaken);
    EXPECT_FLOAT_EQ(tm->Agent()->speed(), 2.0f);
    engine.Step();
    EXPECT_EQ(Animation(tm), "DrunkWalk");

    // Three spots are held: it heads for one of them.
    ASSERT_TRUE(engine.StepUntil([&] { return tm->currentState == &tm->tmVomitState; }, 20).held);
    EXPECT_TRUE(std::any_of(seats.begin(), seats.end(),
                            [&](Transform* seat) { return glm::distance(seat->position(), tm->currentTarget) < 0.01f; }))
        << "with three spots held it vomits beside a customer";
    EXPECT_EQ(Animation(tm), "Vomit");
    engine.Step();  // the vomit's first frame
    ASSERT_EQ(Vomits().size(), 1u);
    const Vomit* vomit = Vomits().front();
    EXPECT_LT(glm::distance(vomit->transform()->position(), tm->transform()->position()), 0.1f);

    std::map<CustomerStateManager*, bool> inReach;
    for (CustomerStateManager* c : seated) {
        EXPECT_EQ(c->currentState, &c->customerOrderState) << "still waiting for a drink";
        inReach[c] = glm::distance(c->transform()->position(), vomit->transform()->position()) <= vomit->affectRadius;
    }
    engine.StepSeconds(vomit->startDelay + 0.05f);
    int fled = 0;
    for (CustomerStateManager* c : seated) {
        if (inReach[c]) {
            ++fled;
            EXPECT_EQ(c->currentState, &c->customerDismissState);
            EXPECT_FALSE(manager->activeSearchs.Contains(c));
        } else {
            EXPECT_EQ(c->currentState, &c->customerOrderState) << "out of reach, it stays";
        }
    }
    EXPECT_GE(fled, 1) << "the customer beside it at least";
    EXPECT_LE(fled, 2) << "the far table is out of reach";

    // The retching shows at 4 s; after 15 s it heads for the next spot.
    engine.StepSeconds(4.0f - vomit->startDelay);
    EXPECT_TRUE(tm->tmVomitState.isVomitted);
    EXPECT_TRUE(Playing(tm, CustomerParticle::vomit));
    Debug::Capture log;
    ASSERT_TRUE(engine.StepUntil([&] { return tm->currentState != &tm->tmVomitState; }, 11.2f).held);
    EXPECT_EQ(tm->currentState, &tm->tmGoToVomitSpotState);
    EXPECT_TRUE(log.Contains("state değişti"));
}

TEST_F(Troublemakers, VomitSendsEverySpotHolderInReachRunningOnceThenDriesUp) {
    Transform* near1 = Spot(Table(1) + "/SitPointL");
    Transform* near2 = Spot(Table(1) + "/SitPointR");
    Transform* walkingTo = Spot(Table(3) + "/SitPointL");
    Transform* far = Spot(Table(0) + "/SitPointL");
    CustomerStateManager* a = SendTo(near1);
    CustomerStateManager* b = SendTo(near2);
    CustomerStateManager* c = SendTo(far);
    engine.StepSeconds(1.2f);
    // A fourth holds a spot but is still on its way there, within reach of the vomit.
    auto* walking = PoolManager::instance->GetCustomerFromPool()->GetComponent<CustomerStateManager>();
    walking->Agent()->Warp({-3.0f, 0, -3.5f});
    walking->playerWorkerStateManager = player;
    spots->actionSpots.Find(walkingTo)->customer = walking->gameObject();
    walking->SwitchStateToAction(walkingTo->gameObject()->GetComponent<ActionSpot>()->GetActionState(), walkingTo);
    engine.Step();
    ASSERT_EQ(walking->currentState, &walking->customerGoToActionState);

    const Vector3 at{-3.0f, 0, -4.6f};
    GameObject* object = Instantiate(Template(engine->content().GetTemplate("Vomit")), at, Quaternion(1, 0, 0, 0));
    auto* vomit = object->GetComponent<Vomit>();
    vomit->startDelay = 0.1f;  // the walker is still walking then
    engine.StepSeconds(vomit->startDelay + 0.05f);
    EXPECT_EQ(walking->currentState, &walking->customerDismissState);
    for (CustomerStateManager* fled : {a, b, walking}) EXPECT_EQ(fled->currentState, &fled->customerDismissState);
    EXPECT_EQ(c->currentState, &c->customerOrderState);
    EXPECT_EQ(vomit->fledCount, 3);
    EXPECT_TRUE(spots->IsFree(*spots->actionSpots.Find(near1))) << "a fleeing customer gives up its spot";

    // A customer who sits down there afterwards is not bothered by the same vomit.
    CustomerStateManager* later = SendTo(near1);
    engine.StepSeconds(2.0f);
    EXPECT_EQ(later->currentState, &later->customerOrderState);

    // It stays 20 s after its check, shrinking away at the end, then it is gone.
    Ref<GameObject> kept = object;
    engine.StepSeconds(vomit->stayTime - 2.0f - 1.6f);
    ASSERT_TRUE(kept);
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, 1.0f);
    engine.StepSeconds(1.6f + 0.2f);
    EXPECT_FALSE(kept);
}

TEST_F(Troublemakers, ThePlayerCatchesOneAndLeadsItToTheThrowPoint) {
    CustomerStateManager* tm = MakingTrouble();
    engine.StepSeconds(0.5f);
    WarpPlayer(tm->transform()->position() + Vector3(0.8f, 0, 0));
    ASSERT_TRUE(engine.StepUntil([&] { return Led(tm); }, 0.2f).held) << "the watcher looks every 0.1 s";
    EXPECT_TRUE(tm->tmSearchForCustomerState.isTaken);
    EXPECT_EQ(tm->currentTargetTransform.get(), player->transform());
    EXPECT_FLOAT_EQ(tm->Agent()->speed(), player->Agent()->speed());
    EXPECT_FLOAT_EQ(tm->tmSearchForCustomerState.reTakeCooldown, 2.0f);
    engine.Step();
    EXPECT_EQ(Animation(tm), "SadWalk");

    // Steered past the tables to the throw point, it follows behind.
    float farthestBehind = 0;
    const Vector3 throwPoint = spots->TMThrowTransform->position();
    ASSERT_TRUE(SteerPlayerAlong(WayOut(throwPoint), 0.6f, 9.0f));
    ReleaseStick();
    ASSERT_TRUE(engine.StepUntil(
        [&] {
            farthestBehind = std::max(farthestBehind, glm::distance(tm->transform()->position(), player->transform()->position()));
            return tm->currentState == &tm->customerLeaveState;
        },
        3.0f).held);
    EXPECT_LT(farthestBehind, 4.0f) << "it keeps close behind its leader";
    EXPECT_TRUE(manager->activeTM.empty());
    EXPECT_EQ(Animation(tm), "WorkerWalk");
    engine.StepSeconds(15.1f);
    EXPECT_FALSE(tm->gameObject()->activeSelf()) << "back in the pool";
}

// Caught anywhere in the club with the queue standing outside the door, a troublemaker led
// straight out is thrown out before it can break free.
TEST_F(Troublemakers, LedOutOfTheDoorPastAFullQueueFromAnywhereItIsThrownOutInTime) {
    FillQueue();
    const Vector3 throwPoint = spots->TMThrowTransform->position();
    // The three places they hang around at: deep in the club and in both front corners.
    for (const Vector3 from : {Vector3(1.0f, 0, 3.0f), Vector3(-10.5f, 0, -12.0f), Vector3(6.0f, 0, -9.0f)}) {
        SCOPED_TRACE(::testing::Message() << "caught at " << from.x << ", " << from.z);
        CustomerStateManager* tm = MakingTrouble();
        tm->Agent()->Warp(from);
        engine.StepSeconds(0.2f);
        WarpPlayer(tm->transform()->position() + Vector3(0.8f, 0, 0));
        ASSERT_TRUE(engine.StepUntil([&] { return Led(tm); }, 0.2f).held);
        const float caughtAt = Time::time();
        // To the middle aisle, round the ticket desk, out of the door, towards the throw point.
        std::vector<Vector3> way = WayOut(throwPoint);
        way.front() = {-0.5f, 0, from.z};
        SteerPlayerAlong(way, 0.6f, 9.5f);
        ReleaseStick();
        ASSERT_TRUE(engine.StepUntil([&] { return !Led(tm); }, 10.5f).held);
        EXPECT_EQ(tm->currentState, &tm->customerLeaveState)
            << "broke free after " << Time::time() - caughtAt << " s at " << tm->transform()->position().x << ", "
            << tm->transform()->position().z << ", the player at " << player->transform()->position().x << ", "
            << player->transform()->position().z;
        engine.StepSeconds(2.5f);  // the player may catch again
    }
}

TEST_F(Troublemakers, OneHeldTooLongBreaksFreeAndCannotBeCaughtForTwoSeconds) {
    CustomerStateManager* tm = MakingTrouble();
    engine.StepSeconds(0.5f);
    WarpPlayer(tm->transform()->position() + Vector3(0.8f, 0, 0));
    ASSERT_TRUE(engine.StepUntil([&] { return Led(tm); }, 0.2f).held);
    const float caughtAt = Time::time();

    ASSERT_TRUE(engine.StepUntil([&] { return !Led(tm); }, 10.1f).held);
    EXPECT_NEAR(Time::time() - caughtAt, 10.0f, 0.05f);
    EXPECT_EQ(tm->currentState, &tm->tmGoToVomitSpotState) << "it goes vomiting again";
    EXPECT_FALSE(tm->tmSearchForCustomerState.isTaken);

    // The player sticks to it, yet catches it only once the 2 s are over.
    const float freeAt = Time::time();
    ASSERT_TRUE(engine.StepUntil(
        [&] {
            WarpPlayer(tm->transform()->position() + Vector3(0.8f, 0, 0));
            return Led(tm);
        },
        3.0f).held);
    EXPECT_GE(Time::time() - freeAt, 2.0f);
    EXPECT_LT(Time::time() - freeAt, 2.15f);
}

TEST_F(Troublemakers, CaughtWhileRetchingItKeepsRetchingOnTheWayOut) {
    CustomerStateManager* tm = MakingTrouble();
    ASSERT_TRUE(engine.StepUntil([&] { return tm->tmVomitState.isVomitted; }, 30).held);
    WarpPlayer(tm->transform()->position() + Vector3(0.8f, 0, 0));
    ASSERT_TRUE(engine.StepUntil([&] { return Led(tm); }, 0.2f).held);
    engine.StepSeconds(0.5f);
    EXPECT_TRUE(tm->Particle(CustomerParticle::vomit)->isPlaying());
}

TEST_F(Troublemakers, TheSpawnerKeepsToTheMostAllowedAndKeyTStartsOne) {
    manager->maximumAllowedTM = 0;
    manager->StartTBSpawner();
    engine.StepSeconds(20);
    EXPECT_TRUE(manager->activeTM.empty()) << "no room: it waits";

    manager->StopAllCoroutines();
    manager->maximumAllowedTM = 1;
    manager->TMSpawnInterval = 0;
    pointer.Key("T");
    engine.StepSeconds(12.1f);
    ASSERT_EQ(manager->activeTM.size(), 1u);
    engine.StepSeconds(20);
    EXPECT_EQ(manager->activeTM.size(), 1u) << "one at most";
}

// A pooled customer's trip starts fresh in each life. Reset: every state's counters and flags
// (the troublemaker's canBeTaken, isTaken, reTakeCooldown, hangAroundCounter, the vomit's and
// the lead-out's timers, the order's timers, counters and hasOrdered, the settle, dance and
// satisfaction timers), currentState, targetState, orderType, currentTarget,
// currentTargetTransform and playerWorkerStateManager; a troublemaker's last life once left
// canBeTaken and isTaken set, and a bodyguard kept walking to one it could never catch. Kept:
// the look drawn once, the count of lives, the money it throws.
TEST_F(Troublemakers, APooledCustomersTripStartsFreshInEachLife) {
    CustomerStateManager* tm = MakingTrouble();
    ASSERT_TRUE(tm->tmSearchForCustomerState.canBeTaken);
    tm->tmSearchForCustomerState.isTaken = true;
    tm->tmSearchForCustomerState.reTakeCooldown = 2;
    tm->tmVomitState.elapsedTime = 9;
    tm->tmVomitState.isVomitted = true;
    tm->tmParalyseState.elapsedTime = 4;
    tm->customerOrderState.elapsedTime = 5;
    tm->customerOrderState.orderCounter = 2;
    tm->customerOrderState.elapsedPlayerTouchTime = 1;
    tm->customerOrderState.hasOrdered = true;
    tm->customerSatisfactionState.elapsedTime = 7;
    tm->customerSettleState.elapsedTime = 1;
    tm->customerDanceState.orderCounter = 2;
    tm->orderType = EOrderType::red;
    tm->targetState = &tm->tmVomitState;
    tm->currentTargetTransform = player->transform();
    const int32_t lives = tm->lifeCount();
    const int32_t look = tm->standardModel;

    // A customer never used, and the troublemaker back in the pool and out again, as the
    // spawner takes them: the same in every field of a trip.
    auto tripFields = [](CustomerStateManager* customer) {
        nlohmann::json fields = nlohmann::json::object();
        FieldWriter writer(fields);
        Engine::Get().registry().FindFor(*customer)->write(*customer, writer);
        for (const char* lasting : {"lifeCount", "chosenModel", "standardModel", "eCustomerType", "particleSystems"})
            fields.erase(lasting);
        return fields;
    };
    GameObject* unused = PoolManager::instance->GetCustomerFromPool();
    PoolManager::instance->AddCustomerToPool(tm->gameObject());
    ASSERT_EQ(PoolManager::instance->GetCustomerFromPool(), tm->gameObject());
    EXPECT_FALSE(tm->tmSearchForCustomerState.canBeTaken);
    EXPECT_FALSE(tm->tmSearchForCustomerState.isTaken);
    EXPECT_EQ(tm->currentState, nullptr);
    EXPECT_EQ(tm->playerWorkerStateManager.get(), nullptr);
    EXPECT_EQ(tripFields(tm), tripFields(unused->GetComponent<CustomerStateManager>()));
    EXPECT_EQ(tm->lifeCount(), lives + 1);
    EXPECT_EQ(tm->standardModel, look);
}

// Standing still by the can empties the stack at once and again every 5 s; walking past does not.
TEST_F(Troublemakers, TheTrashCanTakesEverythingFromAPlayerStandingBesideIt) {
    auto* can = test::Find("Club/TrashCan")->GetComponent<TrashCan>();
    ASSERT_TRUE(can && can->playerWorkerStateManager.get() == player);
    const Vector3 at = can->transform()->position();

    // Walking past within reach drops nothing.
    WarpPlayer(at + Vector3(-1.1f, 0, 3.0f));
    engine.Step(2);
    GiveDrink(EOrderType::red);
    engine.StepSeconds(0.5f);
    ASSERT_TRUE(SteerPlayerAlong({at + Vector3(-1.1f, 0, -0.8f), at + Vector3(-1.1f, 0, 2.5f)}, 0.3f, 4.0f));
    ReleaseStick();
    EXPECT_EQ(player->stackedBeverages.size(), 1u) << "it walked within reach without stopping";
    WarpPlayer(at + Vector3(-1.0f, 0, 0));
    GiveDrink(EOrderType::red);
    GiveDrink(EOrderType::green);
    ASSERT_TRUE(engine.StepUntil([&] { return player->stackedBeverages.empty(); }, 0.3f).held) << "standing still: all at once";
    EXPECT_EQ(can->dropCount, 1);
    const PlayerMovement* movement = player->playerMovement.get();
    EXPECT_FALSE(movement->carryTray->activeSelf()) << "the empty tray goes at once, not at the next walk";
    EXPECT_EQ(movement->_playerAnimType, PlayerAnimType::standard);
    const float droppedAt = Time::time();

    GiveDrink(EOrderType::blue);
    ASSERT_TRUE(engine.StepUntil([&] { return player->stackedBeverages.empty(); }, 5.5f).held);
    EXPECT_NEAR(Time::time() - droppedAt, 5.0f, 0.05f) << "the next drop comes 5 s later";
}

// A small club: two seats close together, so once it has vomited at one, no spot lies more
// than 5 away. It takes the farthest of its draws instead of drawing for ever.
TEST(SmallClubTrouble, WithNoSpotFartherThanFiveItVomitsAtTheFarthestItDrew) {
    test::TestEngine engine;
    engine.LoadFile((test::FixtureContent("trouble") / "scenes/small_club.json").string());
    engine.Step(2);
    auto* manager = CustomerManager::instance.get();
    ASSERT_TRUE(manager);
    manager->StartTBSpawner();
    engine.StepSeconds(12.1f);
    ASSERT_EQ(manager->activeTM.size(), 1u);
    CustomerStateManager* tm = manager->activeTM.front().get();
    auto vomitingAt = [&](float limit) {
        const float start = Time::time();
        while (tm->currentState != &tm->tmVomitState && Time::time() - start < limit) engine.Step();
        return tm->currentState == &tm->tmVomitState ? tm->currentTarget : Vector3(1e9f);
    };
    ASSERT_LT(vomitingAt(60).x, 1e8f);
    engine.StepSeconds(14.9f);
    ASSERT_EQ(tm->currentState, &tm->tmVomitState);
    const Vector3 stoodAt = tm->transform()->position();
    float farthest = 0;
    for (const auto& [spot, entry] : SpotManager::instance->actionSpots) {
        const float d = glm::distance(spot->position(), stoodAt);
        EXPECT_LE(d, 5.0f) << "no spot lies farther than 5";
        farthest = std::max(farthest, d);
    }
    engine.StepSeconds(0.2f);
    const Vector3 next = vomitingAt(10);
    ASSERT_LT(next.x, 1e8f) << "it found a next spot and vomits again";
    EXPECT_NEAR(glm::distance(next, stoodAt), farthest, 0.01f) << "the farthest spot it drew";
    EXPECT_EQ(Scene::FindObjectsOfType<Vomit>().size(), 2u);
}

}  // namespace
}  // namespace bassline
