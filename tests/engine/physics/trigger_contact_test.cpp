#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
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

TEST_F(TriggerContacts, LayersTouchUnlessEitherSideIgnoresTheOther) {
    struct Case {
        int32_t layerA;
        std::vector<int32_t> ignoresA;
        bool triggerB;
        int32_t layerB;
        std::vector<int32_t> ignoresB;
        bool touches;
    };
    const Case cases[] = {
        {0, {}, false, 0, {}, true},    // the defaults touch everything
        {1, {1}, true, 1, {1}, false},  // two pickups: their layer ignores itself
        {1, {1}, false, 0, {}, true},   // a pickup and the player
        {1, {1}, true, 0, {}, true},
        {0, {1}, false, 1, {}, false},  // the first ignores the second's layer
        {1, {}, false, 0, {1}, false},  // the second ignores the first's layer
        {3, {0, 1, 2}, false, 31, {5}, true},
        {31, {}, true, 31, {30}, true},
    };
    for (const Case& c : cases) {
        log.clear();
        GameObject* a = Ball("A", {0, 0, 0}, true);
        a->GetComponent<Collider>()->layer = c.layerA;
        a->GetComponent<Collider>()->ignoreLayers = c.ignoresA;
        GameObject* b = Ball("B", {0.3f, 0, 0}, c.triggerB);
        b->GetComponent<Collider>()->layer = c.layerB;
        b->GetComponent<Collider>()->ignoreLayers = c.ignoresB;
        engine.Step();
        const auto* physics = engine->GetSystem<PhysicsSystem>();
        EXPECT_EQ(Count("A saw B"), c.touches ? 1 : 0) << c.layerA << " against " << c.layerB;
        EXPECT_EQ(physics->touchingPairCount(), c.touches ? 1u : 0u) << c.layerA << " against " << c.layerB;
        Destroy(a);
        Destroy(b);
        engine.Step();
    }
}

TEST_F(TriggerContacts, APileThatIgnoresItselfReportsOnlyItsVisitor) {
    std::vector<GameObject*> pile;
    for (int i = 0; i < 40; ++i) {
        GameObject* o = Ball("Pickup" + std::to_string(i), {0.01f * static_cast<float>(i), 0, 0}, true);
        o->GetComponent<Collider>()->layer = 1;
        o->GetComponent<Collider>()->ignoreLayers = {1};
        pile.push_back(o);
    }
    engine.Step();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(engine->GetSystem<PhysicsSystem>()->touchingPairCount(), 0u);
    Ball("Player", {0.2f, 0, 0}, false);
    engine.Step();
    EXPECT_EQ(engine->GetSystem<PhysicsSystem>()->touchingPairCount(), pile.size());
    EXPECT_EQ(Count("Player saw Pickup0") + Count("Player saw Pickup39"), 2);
    EXPECT_EQ(log.size(), 2 * pile.size());
}

TEST_F(TriggerContacts, BeginOrderFollowsTheCollidersNotTheirPlacesOrTheirTurnsOn) {
    // Six triggers begin touching in one frame. Whatever the layout (which reorders the sweep)
    // and the order in which their colliders came into play, the calls come in the same order.
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) objects.push_back(Ball("T" + std::to_string(i), {10.0f * static_cast<float>(i), 0, 0}, true));
    const auto run = [&](const std::vector<float>& xs, const std::vector<int>& enableOrder) {
        for (GameObject* o : objects) o->GetComponent<Collider>()->SetEnabled(false);
        engine.Step();
        log.clear();
        for (size_t i = 0; i < xs.size(); ++i) objects[i]->transform()->SetPosition({xs[i], 0, 0});
        for (int i : enableOrder) objects[static_cast<size_t>(i)]->GetComponent<Collider>()->SetEnabled(true);
        engine.Step();
        return log;
    };
    const std::vector<std::string> first = run({0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, {0, 1, 2, 3, 4, 5});
    // Pairs go by their colliders' handles; of two triggers the older collider hears first.
    const auto id = [&](size_t i) {
        const Collider* c = objects[i]->GetComponent<Collider>();
        return (static_cast<uint64_t>(c->handleIndex()) << 32) | c->handleGeneration();
    };
    std::vector<std::pair<uint64_t, uint64_t>> pairs;
    for (size_t i = 0; i < objects.size(); ++i)
        for (size_t j = 0; j < objects.size(); ++j)
            if (id(i) < id(j)) pairs.emplace_back(i, j);
    std::sort(pairs.begin(), pairs.end(), [&](const auto& x, const auto& y) {
        return std::pair(id(x.first), id(x.second)) < std::pair(id(y.first), id(y.second));
    });
    std::vector<std::string> expected;
    for (const auto& [older, newer] : pairs) {
        expected.push_back("T" + std::to_string(older) + " saw T" + std::to_string(newer));
        expected.push_back("T" + std::to_string(newer) + " saw T" + std::to_string(older));
    }
    ASSERT_EQ(expected.size(), 30u);  // 15 pairs, both sides
    EXPECT_EQ(first, expected);
    EXPECT_EQ(run({0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0}, {5, 4, 3, 2, 1, 0}), first);
    EXPECT_EQ(run({0.2f, 0.5f, 0, 0.4f, 0.1f, 0.3f}, {3, 0, 5, 1, 4, 2}), first);
}

TEST_F(TriggerContacts, AVolumeAtNoNumberTouchesNothingAndHidesNoOtherContact) {
    // A row of triggers, each touching its neighbours, and one collider whose position is not a
    // number (a bad computation somewhere): the row's contacts are all still found.
    for (int i = 0; i < 40; ++i) Ball("R" + std::to_string(i), {0.9f * static_cast<float>(i), 0, 0}, true);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Ball("Lost", {nan, 0, 0}, false);
    engine.Step();
    EXPECT_EQ(engine->GetSystem<PhysicsSystem>()->touchingPairCount(), 39u);
    EXPECT_EQ(Count("R0 saw R1") + Count("R20 saw R21") + Count("R38 saw R39"), 3);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.find("Lost") != std::string::npos; }), 0);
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
