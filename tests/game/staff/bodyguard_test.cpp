// Hired bodyguards in the real club: the wait before a chase, two bodyguards after one
// troublemaker, the player catching it first, and an exit too far from the throw point.
#include <gtest/gtest.h>

#include "game/growth/tm_spawner_starter.h"
#include "game/growth/unlockable.h"
#include "tests/game/customers/trouble_fixture.h"

namespace bassline {
namespace {

// Runs bodyguards through whole chases in the club and follows each one by the name of its current
// state. A guard waits in BGSearchForTM, chases in BGGoToTM, leads in BGGoToExitState and ends up
// searching again; one that finds its target taken turns back through BGGoToIdleState. Who leads a
// troublemaker is read from its currentTargetTransform, which holds the leader's transform. SetUp
// calls PlayerAway last, because a player close to a troublemaker catches it and so takes the
// chase from the guard.
class Bodyguards : public test::ClubWithTrouble {
protected:
    void SetUp() override {
        ClubWithTrouble::SetUp();
        PlayerAway();
    }
    // Puts a copy of the Bodyguard template at the idle spot plus the offset, unrotated (the
    // quaternion's w comes first). Tests that hire two pass different offsets so the guards don't
    // start on one point.
    WorkerStateManager* Hire(Vector3 offset = {0, 0, 0}) {
        GameObject* object = Instantiate(Template(engine->content().GetTemplate("Bodyguard")),
                                         spots->BGIdleTransform->position() + offset, Quaternion(1, 0, 0, 0));
        return object->GetComponent<WorkerStateManager>();
    }
    // A troublemaker that hangs around for now, near the tables.
    CustomerStateManager* HangingAround() {
        CustomerStateManager* tm = Troublemaker(0);
        tm->Agent()->Warp({-0.5f, 0, -3.2f});
        return tm;
    }
};

TEST_F(Bodyguards, WaitFiveSecondsOnceATroublemakerStartsMakingTroubleThenChaseAndLeadItOut) {
    WorkerStateManager* guard = Hire();
    engine.Step(2);
    EXPECT_EQ(State(guard), "BGSearchForTM");
    EXPECT_EQ(guard->WorkerAnimation()->currentState(), "BGIdle");
    CustomerStateManager* tm = HangingAround();
    engine.StepSeconds(4);
    EXPECT_EQ(State(guard), "BGSearchForTM") << "one that only hangs around is left alone";

    tm->SwitchState(tm->tmSearchForCustomerState);  // it starts making trouble now
    // The clock starts at the switch, so the four seconds of hanging around must not count: a
    // guard that counted them would leave after about one second and fail the 5.0 bound below.
    const float startedAt = Time::time();
    // The limit of 5.3 s is looser than the 5.15 s checked below, so a guard that is slightly late
    // fails on its measured time and not on a bare timeout.
    ASSERT_TRUE(engine.StepUntil([&] { return State(guard) == "BGGoToTM"; }, 5.3f).held);
    EXPECT_GE(Time::time() - startedAt, 5.0f);
    EXPECT_LE(Time::time() - startedAt, 5.15f);
    EXPECT_EQ(guard->targetCustomer.get(), tm);
    // The state is read in the frame it changes, the animation one frame later.
    engine.Step();
    EXPECT_EQ(guard->WorkerAnimation()->currentState(), "BGWalk");

    ASSERT_TRUE(engine.StepUntil([&] { return Led(tm); }, 20).held);
    EXPECT_EQ(State(guard), "BGGoToExitState");
    EXPECT_EQ(tm->currentTargetTransform.get(), guard->transform());
    // Equal speeds keep the troublemaker in tow: a slower one would drop behind its leader on the
    // way out.
    EXPECT_FLOAT_EQ(tm->Agent()->speed(), guard->Agent()->speed());

    ASSERT_TRUE(engine.StepUntil([&] { return tm->currentState == &tm->customerLeaveState; }, 10).held) << "thrown out in tow";
    // No frame is stepped since the leave state was seen, so the troublemaker must be off the
    // active list by the end of the frame in which it is let go.
    EXPECT_TRUE(manager->activeTM.empty());
    ASSERT_TRUE(engine.StepUntil([&] { return State(guard) == "BGSearchForTM"; }, 15).held) << "back at its post";
    EXPECT_LT(glm::distance(guard->transform()->position(), spots->BGIdleTransform->position()), 2.4f);
}

TEST_F(Bodyguards, TwoAfterOneTheFirstLeadsItOutTheOtherTurnsBack) {
    WorkerStateManager* first = Hire({-1.0f, 0, 0});
    WorkerStateManager* second = Hire({1.0f, 0, 0});
    engine.Step(2);
    CustomerStateManager* tm = MakingTrouble();
    ASSERT_TRUE(engine.StepUntil([&] { return State(first) == "BGGoToTM" && State(second) == "BGGoToTM"; }, 8).held) << "both chase";

    ASSERT_TRUE(engine.StepUntil([&] { return Led(tm); }, 20).held);
    // Either guard may arrive first, so the leader is taken from the troublemaker. Any target
    // other than the first guard makes the second the leader here; the next check then fails if
    // the target is neither of them.
    WorkerStateManager* leader = tm->currentTargetTransform.get() == first->transform() ? first : second;
    WorkerStateManager* other = leader == first ? second : first;
    EXPECT_EQ(tm->currentTargetTransform.get(), leader->transform());
    EXPECT_EQ(State(leader), "BGGoToExitState");
    ASSERT_TRUE(engine.StepUntil([&] { return State(other) != "BGGoToTM"; }, 5).held);
    EXPECT_EQ(State(other), "BGGoToIdleState") << "it finds the troublemaker taken and turns back";
    EXPECT_EQ(tm->currentTargetTransform.get(), leader->transform()) << "the second does not take it over";

    ASSERT_TRUE(engine.StepUntil([&] { return tm->currentState == &tm->customerLeaveState; }, 10).held);
    ASSERT_TRUE(engine.StepUntil([&] { return State(first) == "BGSearchForTM" && State(second) == "BGSearchForTM"; }, 15).held);
}

TEST_F(Bodyguards, ThePlayerCatchesItDuringTheChaseAndTheBodyguardGoesBack) {
    WorkerStateManager* guard = Hire();
    engine.Step(2);
    CustomerStateManager* tm = MakingTrouble();
    ASSERT_TRUE(engine.StepUntil([&] { return State(guard) == "BGGoToTM"; }, 8).held);
    // Only the position changes; the catch must follow from the player being 0.8 away, within 0.2
    // s.
    WarpPlayer(tm->transform()->position() + Vector3(0.8f, 0, 0));
    ASSERT_TRUE(engine.StepUntil([&] { return Led(tm); }, 0.2f).held);
    EXPECT_EQ(tm->currentTargetTransform.get(), player->transform());

    // The guard may go on chasing for a while after the catch, hence the long limit. What matters
    // is the state it changes to: idle, not the exit.
    ASSERT_TRUE(engine.StepUntil([&] { return State(guard) != "BGGoToTM"; }, 20).held);
    EXPECT_EQ(State(guard), "BGGoToIdleState");
    EXPECT_EQ(tm->currentTargetTransform.get(), player->transform()) << "still the player's";
}

TEST_F(Bodyguards, AnExitTooFarFromTheThrowPointLeavesTheTroublemakerToBreakFree) {
    // Moved before the guard is hired, so the whole chase runs with the distant throw point.
    spots->TMThrowTransform->SetPosition({9.0f, 0, 12.0f});  // far from the bodyguard's way out
    WorkerStateManager* guard = Hire();
    engine.Step(2);
    CustomerStateManager* tm = MakingTrouble();
    ASSERT_TRUE(engine.StepUntil([&] { return Led(tm); }, 30).held);
    ASSERT_TRUE(engine.StepUntil([&] { return State(guard) != "BGGoToExitState"; }, 10).held) << "it reaches the exit alone";
    EXPECT_EQ(State(guard), "BGGoToIdleState");
    // This wait begins when the guard has already given up, not at the catch, so the time in tow
    // can be longer than 10.1 s in total.
    ASSERT_TRUE(engine.StepUntil([&] { return !Led(tm); }, 10.1f).held);
    EXPECT_EQ(tm->currentState, &tm->tmGoToVomitSpotState) << "free, it goes vomiting again";
    // Breaking free keeps it on the active list, unlike being thrown out, which empties the list.
    // That is why a guard can pick it again.
    EXPECT_EQ(manager->activeTM.size(), 1u);
    EXPECT_TRUE(engine.StepUntil([&] { return State(guard) == "BGGoToTM"; }, 25).held) << "and the bodyguard comes for it again";
}

}  // namespace
}  // namespace bassline

namespace bassline {
namespace {

// The club's own post: troublemakers start coming when it goes on sale; once bought, its
// bodyguard deals with them.
TEST_F(Bodyguards, TheClubsPostBringsTroublemakersWhenForSaleAndItsBodyguardOnceBought) {
    auto* post = test::Find("Club/Staff/UnlockBodyguardPost")->GetComponent<Unlockable>();
    auto* starter = test::Find("CustomerFlow")->GetComponent<TMSpawnerStarter>();
    ASSERT_TRUE(post && starter);
    // Longer than the 12.1 s allowed below for the first arrival once the post is on sale, so an
    // empty club here comes from the lock and not from a spawner still waiting.
    engine.StepSeconds(15);
    EXPECT_FALSE(starter->hasStarted);
    EXPECT_TRUE(manager->activeTM.empty()) << "none while the post is locked";

    post->SetAttachedUnlockType(EUnlockType::Unlockable);
    engine.Step();
    EXPECT_TRUE(starter->hasStarted);
    ASSERT_TRUE(engine.StepUntil([&] { return !manager->activeTM.empty(); }, 12.1f).held);
    CustomerStateManager* tm = manager->activeTM.front().get();

    // A remaining cost of zero completes the purchase, with no money or player involved.
    post->SetUnlockCost(0);  // bought
    engine.Step(2);
    // This guard is an object under the post and is not made by Hire, so the test checks that it
    // is active before following it.
    auto* guard = test::Find("Club/Staff/UnlockBodyguardPost/BodyguardPost/Bodyguard")->GetComponent<WorkerStateManager>();
    ASSERT_TRUE(guard->gameObject()->activeInHierarchy());
    EXPECT_EQ(guard->workerType, EWorkerType::BODYGUARD);
    EXPECT_EQ(State(guard), "BGSearchForTM");
    ASSERT_TRUE(engine.StepUntil([&] { return tm->currentState == &tm->customerLeaveState; }, 90).held) << "led out by the bodyguard";
    // Both conditions matter: the old troublemaker must be gone from the list and a different one
    // must have come. Here tm serves only as an address to compare.
    EXPECT_TRUE(engine.StepUntil([&] { return manager->activeTM.size() == 1 && manager->activeTM.front().get() != tm; }, 35).held)
        << "the one spawner brings the next";
}

}  // namespace
}  // namespace bassline
