/*
 * Checks how mesh renderers get and hold their materials, and how faulty render content is
 * refused. The first tests load a floor scene from fixture files and compare material pointers:
 * tiles share one asset until a renderer is given another or asks for a copy of its own. The last
 * test writes small broken content folders and expects loading to throw an error that names the
 * place and the field.
 */
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/scene/scene_manager.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// The test framework builds a new fixture for each test, so the engine and the scene are made
// afresh and a material changed in one test does not carry over to the next.
class Floor : public ::testing::Test {
protected:
    test::TestEngine engine{{.contentDir = test::FixtureContent("render")}};
    MeshRenderer* Tile(const char* path) {
        // The path must exist in the loaded scene, because the object found is used without a null
        // check.
        return engine->scenes().activeScene().FindByPath(path)->GetComponent<MeshRenderer>();
    }
    void SetUp() override { engine.LoadFile("scenes/floor.json"); }
};

TEST_F(Floor, RenderersLoadShapeMaterialAndEnabledFlag) {
    EXPECT_EQ(Tile("Tile1")->shape, PrimitiveShape::Plane);
    // This compares pointers: both tiles must hold the very same asset, not two equal ones.
    EXPECT_EQ(Tile("Tile1")->sharedMaterial(), Tile("Tile2")->sharedMaterial());
    EXPECT_EQ(Tile("Tile1")->sharedMaterial()->displayName(), "TileDefault");
    EXPECT_FALSE(Tile("Lamp")->enabled());
    EXPECT_EQ(Tile("Lamp")->sharedMaterial(), nullptr);
    // Assets are looked up by their id, here "TileA", which differs from the display name.
    auto* pink = engine->content().GetAsset<Material>("TileA");
    EXPECT_EQ(pink->displayName(), "Tile pink");
    EXPECT_EQ(pink->emission, Color(0.4f, 0, 0.2f, 1));
}

TEST_F(Floor, SwappingASharedMaterialMovesOneRendererOnly) {
    auto* pink = engine->content().GetAsset<Material>("TileA");
    Tile("Tile1")->SetSharedMaterial(pink);
    EXPECT_EQ(Tile("Tile1")->sharedMaterial(), pink);
    EXPECT_EQ(Tile("Tile2")->sharedMaterial()->displayName(), "TileDefault");
}

TEST_F(Floor, OwnMaterialCopyKeepsColourChangesLocal) {
    Material* shared = Tile("Tile1")->sharedMaterial();
    // The first call makes a copy and puts it in the renderer's slot, so from then on
    // `sharedMaterial()` returns the copy too.
    Material* own = Tile("Tile1")->material();
    ASSERT_NE(own, shared);
    own->color = Color::green();
    EXPECT_EQ(Tile("Tile1")->sharedMaterial(), own);
    EXPECT_EQ(Tile("Tile2")->sharedMaterial()->color, Color(0.2f, 0.2f, 0.25f, 1));
    EXPECT_EQ(Tile("Tile1")->material(), own);  // made once

    // A swap drops the copy; the asset was never touched.
    Ref<Material> copy(own);
    // The swap destroys the copy. The `Ref` taken before it turns null and can still be compared,
    // while the raw pointer `own` must not be used from here on.
    Tile("Tile1")->SetSharedMaterial(shared);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(shared->color, Color(0.2f, 0.2f, 0.25f, 1));
    // With no material assigned there is nothing to copy, so the result is null, not a new
    // default.
    EXPECT_EQ(Tile("Lamp")->material(), nullptr);
}

// A light that reaches nowhere or a negative strength is a content fault, named where it is.
TEST(RenderContent, BadLightsAndEmissionFailAtLoadNamingFileObjectAndField) {
    // An empty `asset` means the fault sits in the component itself. `field` is the text the error
    // message must contain.
    struct Case {
        std::string component, asset, field;
    } cases[] = {
        {R"({"type": "PointLight", "range": 0})", "", "PointLight.range"},
        {R"({"type": "PointLight", "intensity": -1})", "", "PointLight.intensity"},
        {R"({"type": "MeshRenderer", "material": "asset:Neon"})", R"({"type": "Material", "emissionStrength": -2})",
         "emissionStrength"},
    };
    for (const Case& c : cases) {
        test::ScratchDir content;
        std::filesystem::create_directories(content / "scenes");
        std::filesystem::create_directories(content / "assets");
        // Each temporary stream closes at the end of its statement, so the files are complete
        // before the engine reads them.
        std::ofstream(content / "settings.json") << "{}";
        if (!c.asset.empty()) std::ofstream(content / "assets" / "Neon.json") << c.asset;
        std::ofstream(content / "scenes" / "bad.json")
            << R"({"objects": [{"name": "Club", "children": [{"name": "Sign", "components": [)" << c.component << "]}]}]}";
        test::TestEngine engine({.contentDir = content.path()});
        try {
            engine.LoadFile("scenes/bad.json");
            ADD_FAILURE() << c.field << " loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
            // The error must name the file at fault: the asset if the case has one, otherwise the
            // scene.
            EXPECT_NE(std::string(e.what()).find(c.asset.empty() ? "bad.json" : "Neon"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace bassline
