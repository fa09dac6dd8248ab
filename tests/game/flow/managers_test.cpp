// Manager registration rules, the event hub and the game state.
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "game/events/event_manager.h"
#include "game/events/player_position.h"
#include "game/flow/game_manager.h"
#include "game/pools/pool_manager.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Checks which copy of a manager ends up as the registered instance, how the event hub delivers to
// its listeners, and when a player position becomes available. The manager tests load a scene of
// the "frame" fixture with LoadNow and inspect the instances at once, then step a frame where a
// removal or scene change has to take effect. The hub is reached through static members, so its
// subscriptions are not tied to one test's local objects and have to be cleared by hand.
test::TestEngineOptions Frame() { return test::WithContent(test::FixtureContent("frame")); }

TEST(Managers, KeepFirstLeavesTheSecondAliveAndSubscribed) {
    test::TestEngine engine(Frame());
    engine->scenes().LoadNow(2);
    auto managers = Scene::FindObjectsOfType<GameManager>();
    ASSERT_EQ(managers.size(), 2u);
    EXPECT_EQ(GameManager::instance.get(), managers[0]);
    engine.Step();
    EventManager::WinEvent();
    EXPECT_TRUE(managers[0]->didWin);
    EXPECT_TRUE(managers[1]->didWin) << "the unregistered copy still ran its creation step";
    EventManager::LoseEvent();
    // The win set the flag on both copies, so a false here shows that the lose event was delivered
    // too.
    EXPECT_FALSE(managers[0]->didWin);
}

TEST(Managers, KeepFirstDestroyRemovesTheSecondObjectAndFillsNoPools) {
    test::TestEngine engine(Frame());
    engine->scenes().LoadNow(2);
    PoolManager* first = PoolManager::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->customerPool.size(), 3u);
    auto all = Scene::FindObjectsOfType<PoolManager>(true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[1]->customerPool.empty());
    // Taken before the step because the Ref can be tested after the object is gone, while the raw
    // pointers in the list would dangle.
    const Ref<GameObject> second(all[1]->gameObject());
    engine.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(PoolManager::instance.get(), first);
}

TEST(Managers, ANewSceneRegistersItsOwnManagers) {
    test::TestEngine engine(Frame());
    engine->scenes().LoadNow(2);
    const Ref<GameManager> old = GameManager::instance;
    SceneManager::LoadScene(3);
    engine.Step();
    ASSERT_TRUE(GameManager::instance);
    EXPECT_FALSE(old) << "the old one went with its scene (its address may be reused)";
    EXPECT_EQ(GameManager::instance->gameObject()->scene()->buildIndex(), 3);
}

TEST(Managers, DeactivatedGameManagerIsNoLongerSubscribed) {
    test::TestEngine engine(Frame());
    engine->scenes().LoadNow(2);
    GameManager* gm = GameManager::instance.get();
    // Switching the object off drops the subscription and switching it on again does not bring it
    // back, so the win below goes unheard.
    gm->gameObject()->SetActive(false);
    gm->gameObject()->SetActive(true);
    EventManager::WinEvent();
    EXPECT_FALSE(gm->didWin);
}

struct Order {
    std::vector<int>* log;
    int id;
    void Hear() { log->push_back(id); }
};

TEST(EventHub, ListenersRunInSubscriptionOrderAndEmptyRaisesDoNothing) {
    // Starts from an empty hub, so the first raise has no listener to call.
    EventManager::ClearAll();
    EventManager::SceneEndEvent();
    std::vector<int> log;
    Order a{&log, 1}, b{&log, 2};
    EventManager::OnSceneEnd.Add(&a, &Order::Hear);
    EventManager::OnSceneEnd.Add(&b, &Order::Hear);
    EventManager::SceneEndEvent();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    // The hub still refers to a and b, which die with this scope; a later raise would call into
    // dead objects.
    EventManager::ClearAll();
}

TEST(EventHub, ResetTransformUnderAParent) {
    test::TestEngine engine(Frame());
    Transform* parent = GameObject::Create("P")->transform();
    parent->SetPosition({3, 1, 2});
    parent->SetEulerAngles({0, 45, 0});
    Transform* child = GameObject::Create("C", parent)->transform();
    child->SetLocalPosition({1, 1, 1});
    child->SetLocalEulerAngles({10, 20, 30});
    // The two halves use different spaces: the position goes to the world origin, not to the
    // parent's (3, 1, 2), while the rotation is cleared relative to the parent and so keeps its 45
    // degree turn in the world.
    EventManager::ResetTransform(child);
    EXPECT_NEAR(glm::length(child->position()), 0.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(child->localRotation(), IdentityRotation())), 1.0f, 1e-6f);
    EXPECT_NEAR(std::abs(glm::dot(child->rotation(), parent->rotation())), 1.0f, 1e-6f);
}

TEST(PlayerPosition, EmptyUntilTheHoldersFirstFrame) {
    test::TestEngine engine(Frame());
    auto* asset = new PlayerPosition();  // normally a content asset; owned here for the test
    asset->OnEnable();
    auto* holder = GameObject::Create("Player")->AddComponent<PlayerPositionHolder>();
    holder->playerPosition = asset;
    EXPECT_FALSE(asset->playerPosition);
    engine.Step();
    EXPECT_EQ(asset->playerPosition.get(), holder->transform());
    delete asset;
}

}  // namespace
}  // namespace bassline
