/*
 * Loads scene files and checks what becomes of the collider and constraint fields in them. Valid
 * fields come from a fixture scene, which is then stepped to show that they affect contacts.
 * Malformed ones are written into a scratch folder, one scene per case, and must raise a
 * ContentError that locates the bad field. In both tests the content folder has to be complete
 * before the engine loads from it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/content/content_error.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/position_constraint.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene_manager.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

TEST(ColliderContent, SceneFieldsLoadAndTakePart) {
    test::TestEngine engine({.contentDir = test::FixtureContent("physics")});
    engine.LoadFile("scenes/lobby.json");
    Scene& scene = engine->scenes().activeScene();
    auto* capsule = scene.FindByPath("Player")->GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule->height, 1.8f);
    EXPECT_EQ(capsule->direction, CapsuleDirection::Y);
    auto* follow = scene.FindByPath("Coin")->GetComponent<PositionConstraint>();
    // Fatal on mismatch, because the next check reads source 0.
    ASSERT_EQ(follow->sourceCount(), 1);
    // The reference written in the file must resolve to the live transform of that very object, so
    // pointers are compared.
    EXPECT_EQ(follow->GetSource(0).sourceTransform, scene.FindByPath("Player")->transform());
    EXPECT_FALSE(scene.FindByPath("Door")->GetComponent<SphereCollider>()->enabled());

    // Player and coin: the coin's turned box reaches down to the capsule's head.
    engine.Step();
    // The door's collider is disabled and therefore not counted.
    EXPECT_EQ(engine->GetSystem<PhysicsSystem>()->colliderCount(), 2u);
    EXPECT_EQ(engine->GetSystem<PhysicsSystem>()->touchingPairCount(), 0u);
    follow->constraintActive = true;
    // With two steps the contact is found whether the constraint or the contact search runs first
    // within a frame.
    engine.Step(2);
    EXPECT_EQ(engine->GetSystem<PhysicsSystem>()->touchingPairCount(), 1u);
}

// The component text is pasted as it stands into the scene's components array. The expected field
// is the component type, a dot and the field name, with an index when one array element is at
// fault.
struct BadCollider {
    std::string component;  // one component object
    std::string field;      // the field the error must name
};

TEST(ColliderContent, MalformedSizesFailAtLoadNamingFileObjectAndField) {
    // Covers negative sizes, wrong JSON types, an unknown direction or layer name, a vector that
    // is too short, and layers just outside 0 to 31. In [0, 40] the first entry is valid, so the
    // error must point at index 1.
    const BadCollider cases[] = {
        {R"({"type": "SphereCollider", "radius": -0.5})", "SphereCollider.radius"},
        {R"({"type": "BoxCollider", "size": [1, -2, 1]})", "BoxCollider.size"},
        {R"({"type": "CapsuleCollider", "radius": -1})", "CapsuleCollider.radius"},
        {R"({"type": "CapsuleCollider", "height": -2})", "CapsuleCollider.height"},
        {R"({"type": "CapsuleCollider", "direction": "W"})", "CapsuleCollider.direction"},
        {R"({"type": "CapsuleCollider", "direction": 3})", "CapsuleCollider.direction"},
        {R"({"type": "BoxCollider", "center": [0, 1]})", "BoxCollider.center"},
        {R"({"type": "SphereCollider", "layer": 32})", "SphereCollider.layer"},
        {R"({"type": "BoxCollider", "layer": -1})", "BoxCollider.layer"},
        {R"({"type": "SphereCollider", "layer": "Money"})", "SphereCollider.layer"},
        {R"({"type": "CapsuleCollider", "ignoreLayers": [0, 40]})", "CapsuleCollider.ignoreLayers[1]"},
        {R"({"type": "SphereCollider", "ignoreLayers": 1})", "SphereCollider.ignoreLayers"},
    };
    for (const BadCollider& c : cases) {
        test::ScratchDir content;
        std::filesystem::create_directories(content / "scenes");
        std::ofstream(content / "settings.json") << "{}";
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before loading starts. The component sits on a child object to make the reported path
        // two levels deep.
        std::ofstream(content / "scenes" / "bad.json")
            << R"({"objects": [{"name": "Club", "children": [{"name": "Pickup", "components": [)" << c.component
            << "]}]}]}";
        test::TestEngine engine({.contentDir = content.path()});
        try {
            engine.LoadFile("scenes/bad.json");
            // Reached only if loading returns normally. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << c.component << " loaded";
        } catch (const ContentError& e) {
            // Matched by substring, so leading folders do not matter; the object path and field
            // must match exactly.
            EXPECT_NE(e.file().find("bad.json"), std::string::npos) << e.what();
            EXPECT_EQ(e.objectPath(), "Club/Pickup") << e.what();
            EXPECT_EQ(e.field(), c.field) << e.what();
        }
        // A failed load must not leave a partly built scene, not even the parent of the bad
        // component.
        EXPECT_TRUE(engine->scenes().activeScene().rootObjects().empty()) << c.component;
    }
}

}  // namespace
}  // namespace bassline
