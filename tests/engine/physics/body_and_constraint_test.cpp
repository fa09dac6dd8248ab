/*
 * Steps a test engine and compares transforms with values worked out by hand, covering velocity,
 * gravity and spin of rigidbodies and the weighted following of position constraints. Each test
 * builds its own engine before it creates objects, because components only move once that engine
 * is stepped. Expected positions are read or computed after the step, so the order of work inside
 * a frame is part of what is checked.
 */
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/position_constraint.h"
#include "engine/physics/rigidbody.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Compares axis by axis with non-fatal checks, so one failure still reports the other axes. A NaN
// component fails too, since no comparison with NaN holds.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Rigidbody, MovesByItsVelocityAndFallsUnderGravity) {
    test::TestEngine engine;
    GameObject* sled = GameObject::Create("Sled");
    auto* body = sled->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->velocity = {2, 0, -1};
    GameObject* stone = GameObject::Create("Stone");
    stone->transform()->SetPosition({0, 10, 0});
    auto* falling = stone->AddComponent<Rigidbody>();
    GameObject* post = GameObject::Create("Post");
    auto* pinned = post->AddComponent<Rigidbody>();
    // The velocity set on the next line is deliberately not zero: a kinematic body must ignore it
    // and stay at the origin, where an ordinary body would end at {5, 5, 5} or lower.
    pinned->isKinematic = true;
    pinned->velocity = {5, 5, 5};

    engine.StepSeconds(1.0f);
    ExpectNear(sled->transform()->position(), {2, 0, -1});
    // Sixty additions of 9.81/60 gather rounding error, hence a tolerance wider than the helper's
    // default.
    EXPECT_NEAR(falling->velocity.y, -9.81f, 1e-3f);
    // Semi-implicit Euler over 60 steps: 9.81 * (1 + 1/60) / 2 below the start.
    EXPECT_NEAR(stone->transform()->position().y, 10 - 9.81f * (61.0f / 60.0f) / 2, 1e-3f);
    ExpectNear(post->transform()->position(), {0, 0, 0});

    // Time scale 0 holds every body.
    Time::SetTimeScale(0);
    engine.Step(10);
    ExpectNear(sled->transform()->position(), {2, 0, -1});
    // The scale is set through a static call, so it is put back before the test ends.
    Time::SetTimeScale(1);
}

TEST(Rigidbody, SpinsByItsAngularVelocity) {
    test::TestEngine engine;
    GameObject* top = GameObject::Create("Top");
    auto* body = top->AddComponent<Rigidbody>();
    body->useGravity = false;
    // A quarter turn per second about +Y, held for one second, carries forward from +Z to +X. The
    // value is in radians per second.
    body->angularVelocity = {0, glm::radians(90.0f), 0};
    engine.StepSeconds(1.0f);
    ExpectNear(top->transform()->forward(), {1, 0, 0});
}

// Moves its object during Update, before the constraint is applied in the same frame.
class Walker : public Behaviour {
public:
    // Added once per Update without scaling by time, so {1, 0, 0} means one unit per frame.
    Vector3 step{0, 0, 0};
    void Update() override { transform()->SetPosition(transform()->position() + step); }
};

TEST(PositionConstraint, FollowsTheWeightedSourcesPlusOffsetInTheSameFrame) {
    test::TestEngine engine;
    GameObject* player = GameObject::Create("Player");
    player->AddComponent<Walker>()->step = {1, 0, 0};
    GameObject* anchor = GameObject::Create("Anchor");
    anchor->transform()->SetPosition({0, 0, 8});
    GameObject* coin = GameObject::Create("Coin");
    coin->transform()->SetPosition({5, 5, 5});
    auto* follow = coin->AddComponent<PositionConstraint>();
    follow->AddSource({player->transform(), 1});

    engine.Step();
    ExpectNear(coin->transform()->position(), {5, 5, 5});  // inactive until switched on

    follow->constraintActive = true;
    follow->translationOffset = {0, 0.8f, 0};
    engine.Step();
    // The player has already moved in this frame, so a constraint applied before Update would
    // trail by one unit on x and fail here.
    ExpectNear(coin->transform()->position(), player->transform()->position() + Vector3(0, 0.8f, 0));

    // Weights 3:1 between the player and a fixed anchor.
    follow->SetSource(0, {player->transform(), 3});
    follow->AddSource({anchor->transform(), 1});
    engine.Step();
    const Vector3 p = player->transform()->position();
    // The weighted sum is divided by the total weight, 3 + 1, and the offset is added afterwards,
    // unweighted. A player at x = 3 would put the coin at (9, 0, 8) / 4 + (0, 0.8, 0) = (2.25,
    // 0.8, 2).
    ExpectNear(coin->transform()->position(), (p * 3.0f + Vector3(0, 0, 8)) / 4.0f + Vector3(0, 0.8f, 0));

    // Sources gone or weightless: the object stays where it was.
    follow->SetSource(1, {anchor->transform(), 0});
    Destroy(player);
    engine.Step();
    // Read one step after Destroy, so it does not matter whether the player still counted in that
    // step. With no weight left, dividing by the total would give NaN, which the comparison
    // rejects.
    const Vector3 last = coin->transform()->position();
    engine.Step(2);
    ExpectNear(coin->transform()->position(), last);
}

TEST(PositionConstraint, OutOfRangeSourceIndexIsAnErrorNotACrash) {
    test::TestEngine engine;
    Debug::Capture capture;
    auto* follow = GameObject::Create("Coin")->AddComponent<PositionConstraint>();
    // Index 0 is already out of range on an empty list: setting does not append, so the count
    // below stays 0.
    follow->SetSource(0, {nullptr, 1});
    EXPECT_EQ(follow->GetSource(3).sourceTransform, nullptr);
    EXPECT_EQ(follow->sourceCount(), 0);
    // One error from SetSource and one from GetSource, which answers with a source whose transform
    // is null.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace bassline
