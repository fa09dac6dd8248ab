/*
 * Checks three pools that hand out game objects and take them back for reuse. PoolManager keeps
 * lists filled by the scene, ObjectPool finds copies by their template's name, and ObjectPoolZunn
 * holds components that come back when their object is deactivated. In each, an object is active
 * while in use and inactive while pooled, and an empty pool makes a new copy instead of failing.
 */
#include <gtest/gtest.h>

#include "engine/content/content.h"
#include "engine/scene/scene_manager.h"
#include "game/pools/object_pool.h"
#include "game/pools/object_pool_zunn.h"
#include "game/pools/pool_manager.h"
#include "game/pools/pool_object.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

class PoolsTest : public ::testing::Test {
protected:
    // Scene 2 of the fixture content holds the PoolManager with its three customers and two money
    // objects.
    void SetUp() override { engine->scenes().LoadNow(2); }
    test::TestEngine engine{test::WithContent(test::FixtureContent("frame"))};
};

TEST_F(PoolsTest, CustomersComeLastInFirstOutAndTheEmptyPoolGrows) {
    PoolManager* pools = PoolManager::instance.get();
    ASSERT_EQ(pools->customerPool.size(), 3u);
    EXPECT_FALSE(pools->customerPool[0]->activeSelf());
    GameObject* a = pools->GetCustomerFromPool();
    GameObject* b = pools->GetCustomerFromPool();
    GameObject* c = pools->GetCustomerFromPool();
    // Objects are taken from the end of the list: with Customer 0, 1 and 2 pooled, Customer 2
    // comes first.
    EXPECT_EQ(a->name, "Customer 2");
    EXPECT_EQ(b->name, "Customer 1");
    EXPECT_EQ(c->name, "Customer 0");
    EXPECT_TRUE(a->activeSelf());
    GameObject* d = pools->GetCustomerFromPool();
    // The three pooled customers are out, so this one is a fresh copy, as its name shows.
    EXPECT_EQ(d->name, "Customer(Clone)");
    pools->AddCustomerToPool(b);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(pools->GetCustomerFromPool(), b);
    EXPECT_EQ(pools->moneyPool.size(), 2u);
    GameObject* m = pools->GetMoneyFromPool();
    pools->AddMoneyToPool(m);
    EXPECT_EQ(pools->GetMoneyFromPool(), m);
}

TEST_F(PoolsTest, ObjectPoolReturnsTheSameCopyByTemplateName) {
    auto* pool = GameObject::Create("Pool")->AddComponent<ObjectPool>();
    const Template money(engine->content().GetTemplate("Money"));
    GameObject* first = pool->GetObject(money);
    EXPECT_EQ(first->name, "Money");
    EXPECT_TRUE(first->activeSelf());
    pool->ReturnObject(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool->GetObject(money), first);
    // The first copy was handed out again just above, so this request must produce another object.
    EXPECT_NE(pool->GetObject(money), first);
}

TEST_F(PoolsTest, TypedPoolItemsReturnThemselvesWhenDeactivated) {
    const Template cube(engine->content().GetTemplate("Cube"));
    int pulls = 0, pushes = 0;
    // The call-backs count the traffic; the last argument fills the pool with two items in
    // advance.
    ObjectPoolZunn<PoolObject> pool(cube, [&](PoolObject*) { ++pulls; }, [&](PoolObject*) { ++pushes; }, 2);
    EXPECT_EQ(pool.PooledCount(), 2);
    EXPECT_EQ(pushes, 0) << "deactivated before any pull: not pushed";
    PoolObject* item = pool.Pull(Vector3(1, 2, 3));
    EXPECT_EQ(pulls, 1);
    EXPECT_EQ(pool.PooledCount(), 1);
    EXPECT_NEAR(item->transform()->position().y, 2.0f, 1e-6f);
    // Deactivating is all it takes: the item goes back to its pool without a call on the pool.
    item->gameObject()->SetActive(false);
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(pool.PooledCount(), 2);
    // Two pulls use up the pooled items, so the third has to grow the pool.
    pool.Pull();
    pool.Pull();
    PoolObject* grown = pool.Pull();
    EXPECT_EQ(pool.PooledCount(), 0);
    EXPECT_TRUE(grown->gameObject()->activeSelf());
}

}  // namespace
}  // namespace bassline
