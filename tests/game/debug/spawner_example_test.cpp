/*
 * Runs a pooled spawner in a physics scene, from a queued click to the cube's return. A click
 * takes a cube out of the static cube pool, gravity drops it onto the shredder, and it goes
 * inactive and back into the pool. The pools are shared through static members of the spawner, so
 * each test reads them only after its own engine has loaded a scene.
 */
#include "game/debug/spawner_example.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/content_error.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Press and release are queued together, but the release needs a step of its own before the next
// click can count.
void Click() {
    Input::Queue({InputEvent::Kind::Down, {540, 960}, {}});
    Input::Queue({InputEvent::Kind::Up, {540, 960}, {}});
}

TEST(SpawnerExample, PulledCubeFallsIntoTheShredderAndReturnsToItsPool) {
    test::TestEngine engine({.contentDir = test::FixtureContent("pool_shredder")});
    engine.LoadFile("scenes/shredder.json");
    ASSERT_TRUE(SpawnerExample::cubePool);
    EXPECT_EQ(SpawnerExample::cubePool->PooledCount(), 5);
    EXPECT_EQ(SpawnerExample::spherePool->PooledCount(), 0);

    Click();
    engine.Step();
    ASSERT_EQ(SpawnerExample::cubePool->PooledCount(), 4);
    GameObject* cube = Scene::FindObjectOfType<Rigidbody>()->gameObject();
    EXPECT_TRUE(cube->activeSelf());
    EXPECT_NEAR(cube->transform()->position().y, 3.0f, 0.01f);

    // About 4.5 units down to the shredder's top under gravity: under a second.
    engine.StepSeconds(0.5f);
    // With gravity near 9.8, half a second covers about 1.2 of the 4.5 units; the 1.1 seconds
    // reached below would cover about 5.9.
    EXPECT_TRUE(cube->activeSelf());
    engine.StepSeconds(0.6f);
    EXPECT_FALSE(cube->activeSelf());
    EXPECT_EQ(SpawnerExample::cubePool->PooledCount(), 5);

    // The next click hands out that very cube again, at the spawner and at rest.
    engine.Step();  // the release of the first click
    Click();
    engine.Step();
    EXPECT_TRUE(cube->activeSelf());
    EXPECT_EQ(SpawnerExample::cubePool->PooledCount(), 4);
    EXPECT_NEAR(cube->transform()->position().y, 3.0f, 0.01f);
    // One step of gravity adds roughly -0.16, while speed kept from the earlier fall would be far
    // below -0.2.
    EXPECT_GT(cube->GetComponent<Rigidbody>()->velocity.y, -0.2f);
}

TEST(SpawnerExample, ReplacedPoolLeavesItsOutstandingItemsHarmless) {
    test::TestEngine engine({.contentDir = test::FixtureContent("pool_shredder")});
    engine.LoadFile("scenes/shredder.json");
    Click();
    engine.Step();
    GameObject* cube = Scene::FindObjectOfType<Rigidbody>()->gameObject();
    auto* spawner = Scene::FindObjectOfType<SpawnerExample>();
    // Re-activation builds new pools; the cube still out belongs to the old one.
    spawner->gameObject()->SetActive(false);
    spawner->gameObject()->SetActive(true);
    cube->SetActive(false);
    // A count of 6 would mean the old cube had entered the new pool.
    EXPECT_EQ(SpawnerExample::cubePool->PooledCount(), 5);
}

TEST(SpawnerExample, MissingTemplateFailsAtLoad) {
    test::ScratchDir content;
    std::filesystem::create_directories(content / "scenes");
    std::ofstream(content / "settings.json") << "{}";
    std::ofstream(content / "scenes" / "s.json")
        << R"({"objects": [{"name": "Spawner", "components": [{"type": "SpawnerExample"}]}]})";
    test::TestEngine engine({.contentDir = content.path()});
    try {
        engine.LoadFile("scenes/s.json");
        // Without this, a load that raised no error would pass unnoticed.
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.field(), "SpawnerExample.cubeTemplate");
    }
}

}  // namespace
}  // namespace bassline
