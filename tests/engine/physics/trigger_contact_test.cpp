#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/sphere_collider.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Records every contact its object hears, as "<own object> saw <other object>".
class ContactLog : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override { log->push_back(name() + " saw " + other.name()); }
};

class TriggerContacts : public ::testing::Test {
protected:
    test::TestEngine engine;
    std::vector<std::string> log;

    GameObject* Ball(const std::string& name, const Vector3& at, bool trigger) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(at);
        auto* c = o->AddComponent<SphereCollider>();
        c->isTrigger = trigger;
        o->AddComponent<ContactLog>()->log = &log;
        return o;
    }
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};

TEST_F(TriggerContacts, BeginReportsOnceUntilThePairSeparates) {
    GameObject* pickup = Ball("Pickup", {0, 0, 0}, true);
    GameObject* player = Ball("Player", {0.5f, 0, 0}, false);
    engine.Step(5);
    EXPECT_EQ(Count("Pickup saw Player"), 1);
    EXPECT_EQ(Count("Player saw Pickup"), 1);

    player->transform()->SetPosition({3, 0, 0});
    engine.Step(2);
    player->transform()->SetPosition({0.9f, 0, 0});
    engine.Step(3);
    EXPECT_EQ(Count("Pickup saw Player"), 2);
    EXPECT_EQ(Count("Player saw Pickup"), 2);
    (void)pickup;
}

TEST_F(TriggerContacts, EveryBehaviourOfBothObjectsHears) {
    GameObject* zone = Ball("Zone", {0, 0, 0}, true);
    zone->AddComponent<ContactLog>()->log = &log;
    auto* quiet = zone->AddComponent<ContactLog>();
    quiet->log = &log;
    quiet->SetEnabled(false);  // disabled behaviours are not called
    Ball("Walker", {0, 0.5f, 0}, false);
    engine.Step();
    EXPECT_EQ(Count("Zone saw Walker"), 2);
    EXPECT_EQ(Count("Walker saw Zone"), 1);
}

TEST_F(TriggerContacts, DisabledCollidersAndInactiveObjectsTouchNothing) {
    GameObject* zone = Ball("Zone", {0, 0, 0}, true);
    GameObject* ghost = Ball("Ghost", {0.2f, 0, 0}, false);
    GameObject* sleeper = Ball("Sleeper", {-0.2f, 0, 0}, false);
    ghost->GetComponent<Collider>()->SetEnabled(false);
    sleeper->SetActive(false);
    engine.Step(3);
    EXPECT_TRUE(log.empty());

    // Switched back on while overlapping: the contact begins then.
    ghost->GetComponent<Collider>()->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(Count("Zone saw Ghost"), 1);
    sleeper->SetActive(true);
    engine.Step();
    EXPECT_EQ(Count("Zone saw Sleeper"), 1);

    // Off and on again counts as leaving and coming back.
    ghost->GetComponent<Collider>()->SetEnabled(false);
    engine.Step();
    ghost->GetComponent<Collider>()->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(Count("Zone saw Ghost"), 2);
    (void)zone;
}

TEST_F(TriggerContacts, SolidsReportNothingAndOneObjectDoesNotTouchItself) {
    Ball("Crate", {0, 0, 0}, false);
    Ball("Barrel", {0.3f, 0, 0}, false);
    GameObject* both = Ball("Both", {10, 0, 0}, true);
    both->AddComponent<BoxCollider>();
    engine.Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerContacts, ShapesFollowTheirTransformScaleAndCentre) {
    // A capsule lying along x on a parent scaled 2x: it reaches 2 units from its centre.
    GameObject* rig = GameObject::Create("Rig");
    rig->transform()->SetLocalScale({2, 2, 2});
    GameObject* bar = GameObject::Create("Bar", rig->transform());
    auto* capsule = bar->AddComponent<CapsuleCollider>();
    capsule->direction = CapsuleDirection::X;
    capsule->height = 2;
    capsule->radius = 0.25f;
    capsule->isTrigger = true;
    bar->AddComponent<ContactLog>()->log = &log;
    GameObject* far = Ball("Far", {2.45f, 0, 0}, false);
    far->GetComponent<SphereCollider>()->radius = 0.1f;
    engine.Step();
    EXPECT_TRUE(log.empty());  // 2.45 - 0.1 is past the cap at 2.0
    far->transform()->SetPosition({2.05f, 0, 0});
    engine.Step();
    EXPECT_EQ(Count("Bar saw Far"), 1);

    // Offset centre: a box shifted 5 units up no longer covers the origin.
    GameObject* shelf = GameObject::Create("Shelf");
    auto* box = shelf->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center = {0, 5, 0};
    GameObject* cup = Ball("Cup", {0, 0, 0}, false);
    cup->GetComponent<SphereCollider>()->radius = 0.1f;
    engine.Step();
    EXPECT_EQ(Count("Cup saw Shelf"), 0);
    cup->transform()->SetPosition({0, 5.2f, 0});
    engine.Step();
    EXPECT_EQ(Count("Cup saw Shelf"), 1);
}

// Takes the other object out of play from inside the contact call, as a shredder does.
class Deactivator : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override { other.gameObject()->SetActive(false); }
};

TEST_F(TriggerContacts, ListenerMayDeactivateTheOtherObjectDuringTheCall) {
    GameObject* shredder = Ball("Shredder", {0, 0, 0}, true);
    shredder->AddComponent<Deactivator>();
    GameObject* a = Ball("A", {0.1f, 0, 0}, false);
    GameObject* b = Ball("B", {-0.1f, 0, 0}, false);
    engine.Step();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // Their own behaviours were switched off before their turn came, so they heard nothing.
    EXPECT_EQ(Count("A saw Shredder") + Count("B saw Shredder"), 0);
    EXPECT_EQ(engine->GetSystem<PhysicsSystem>()->colliderCount(), 1u);

    // Pooled back into play at the same spot: a new contact.
    a->SetActive(true);
    engine.Step();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(Count("Shredder saw A"), 2);
}

TEST_F(TriggerContacts, DestroyedColliderLeavesNoStaleContact) {
    GameObject* zone = Ball("Zone", {0, 0, 0}, true);
    GameObject* first = Ball("Guest", {0.2f, 0, 0}, false);
    engine.Step();
    Destroy(first);
    engine.Step();
    Ball("Guest", {0.2f, 0, 0}, false);  // a new object, maybe in the freed handle slot
    engine.Step();
    EXPECT_EQ(Count("Zone saw Guest"), 2);
    (void)zone;
}

}  // namespace
}  // namespace bassline
