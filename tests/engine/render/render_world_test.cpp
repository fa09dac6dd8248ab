// The renderer's flat lists: what joins them and when it leaves, and what a frame gathers from
// them (no GPU needed).
#include "engine/render/render_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/frame_view.h"
#include "engine/render/light_grid.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/point_light.h"
#include "engine/render/scene_gather.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Looks for this very object by its address, not for an equal one.
template <class T>
bool Listed(const RenderList<T>& list, const T* item) {
    return std::find(list.items().begin(), list.items().end(), item) != list.items().end();
}

TEST(RenderWorld, RenderersLightsAndShadowsAreListedWhileActiveAndEnabled) {
    test::TestEngine engine;
    RenderWorld& world = *RenderWorld::Get();
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent->transform());
    // The components sit on the child, so that switching off the parent shows whether the lists
    // follow the whole hierarchy and not just the object's own flag.
    auto* mesh = child->AddComponent<MeshRenderer>();
    auto* light = child->AddComponent<PointLight>();
    auto* shadow = child->AddComponent<BlobShadow>();
    EXPECT_TRUE(Listed(world.meshRenderers, mesh));
    EXPECT_TRUE(Listed(world.pointLights, light));
    EXPECT_TRUE(Listed(world.blobShadows, shadow));

    mesh->SetEnabled(false);
    EXPECT_FALSE(Listed(world.meshRenderers, mesh));
    mesh->SetEnabled(true);
    parent->SetActive(false);  // the whole subtree leaves
    EXPECT_FALSE(Listed(world.meshRenderers, mesh));
    EXPECT_FALSE(Listed(world.pointLights, light));
    EXPECT_FALSE(Listed(world.blobShadows, shadow));
    parent->SetActive(true);
    parent->SetActive(true);
    EXPECT_EQ(std::count(world.meshRenderers.items().begin(), world.meshRenderers.items().end(), mesh), 1) << "joins once";

    // Leaving takes the last one's place; the others stay listed.
    auto* other = GameObject::Create("Other")->AddComponent<MeshRenderer>();
    auto* last = GameObject::Create("Last")->AddComponent<MeshRenderer>();
    // The object is gone by the end of the step. After that `mesh` serves only as an address to
    // search for and must not be dereferenced. Its light sat on the same object, which is why the
    // list of lights ends up empty.
    Destroy(mesh->gameObject());
    engine.Step();
    EXPECT_FALSE(Listed(world.meshRenderers, mesh));
    EXPECT_TRUE(Listed(world.meshRenderers, other));
    EXPECT_TRUE(Listed(world.meshRenderers, last));
    EXPECT_EQ(world.pointLights.size(), 0u);
}

// Sets up a camera 10 m above the origin looking straight down at a portrait view, with helpers
// that add meshes, materials and lights. A test fills the world, calls `Gather` and inspects
// `scene`. Because the camera looks down, an object's height gives its depth: one at y = 5 is 5 m
// away, one at y = 0 is 10 m away.
class Gather : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* eye = GameObject::Create("Camera");
        eye->transform()->SetPosition({0, 10, 0});
        eye->transform()->SetEulerAngles({90, 0, 0});  // straight down
        camera = eye->AddComponent<Camera>();
        view.width = 1080;
        view.height = 1920;
        view.SetCamera(*camera, camera->worldToCameraMatrix());
    }
    // A null material is allowed: such a mesh is still gathered as opaque.
    MeshRenderer* Mesh(Vector3 position, Material* material = nullptr) {
        GameObject* o = GameObject::Create("Mesh");
        o->transform()->SetPosition(position);
        auto* mesh = o->AddComponent<MeshRenderer>();
        mesh->SetSharedMaterial(material);
        return mesh;
    }
    // The vector holds pointers to separately allocated materials, so those handed out earlier
    // stay valid when it grows.
    Material* MakeMaterial(Color color, Color emission = Color::black(), float strength = 1) {
        materials.push_back(std::make_unique<Material>());
        materials.back()->color = color;
        materials.back()->emission = emission;
        materials.back()->emissionStrength = strength;
        return materials.back().get();
    }
    PointLight* Light(Vector3 position, float intensity, float range = 5) {
        GameObject* o = GameObject::Create("Light");
        o->transform()->SetPosition(position);
        auto* light = o->AddComponent<PointLight>();
        light->intensity = intensity;
        light->range = range;
        return light;
    }
    // The first index is the shape, the second the level of detail, where 0 is the finest.
    const std::vector<MeshInstance>& Boxes() const { return scene.opaque[static_cast<size_t>(PrimitiveShape::Box)][0]; }

    // Members are destroyed in reverse order, so this must stay declared above `engine`.
    std::vector<std::unique_ptr<Material>> materials;  // outlive the engine's renderers
    test::TestEngine engine;
    Camera* camera = nullptr;
    FrameView view;
    SceneGather gather;
    GatheredScene scene;
};

TEST_F(Gather, OnlyWhatTheCameraCanSeeNearestFirst) {
    Mesh({0, 0, 0});
    Mesh({1, 5, 0});                  // nearer the camera
    Mesh({200, 0, 0});                // far outside the view
    Mesh({0, 0, 0}, MakeMaterial(Color(1, 1, 1, 0)));  // shows nothing
    Mesh({0, 2, 0}, MakeMaterial(Color(1, 1, 1, 0.5f)));
    Mesh({0, 4, 0}, MakeMaterial(Color(1, 1, 1, 0.5f)));
    gather.Gather(*RenderWorld::Get(), nullptr, view, scene);
    ASSERT_EQ(Boxes().size(), 2u);
    // Only the mesh at x = 200 counts as culled. The one with alpha 0 is dropped without being
    // counted.
    EXPECT_EQ(scene.culled, 1);
    // Column 3 of the model matrix holds the position. The box at y = 5 was added second but must
    // come first, being nearer.
    EXPECT_FLOAT_EQ(Boxes()[0].model[3].y, 5) << "near to far: hidden surfaces cost no shading";
    const auto& glass = scene.transparent[static_cast<size_t>(PrimitiveShape::Box)][0];
    ASSERT_EQ(glass.size(), 2u);
    // The pane at y = 2 is 8 m away and the one at y = 4 is 6 m away, so the lower one is drawn
    // first.
    EXPECT_FLOAT_EQ(glass[0].model[3].y, 2) << "see-through ones far to near, so they blend in order";
}

TEST_F(Gather, RoundShapesAreAsCoarseAsTheirGirthOnTheScreenAllowsWhateverTheirLength) {
    // Seen from 10 m at 1080 x 1920 (about 1,660 px a metre at 1 m): a limb 2 m long and 4 cm
    // thick (3 px), a ball 12 cm across (10 px), a ball 30 cm across (25 px), a drum 1 m
    // across (83 px).
    auto round = [&](PrimitiveShape shape, Vector3 position, Vector3 scale) {
        MeshRenderer* mesh = Mesh(position);
        mesh->shape = shape;
        mesh->transform()->SetLocalScale(scale);
    };
    // The pixel figures above are radii: at 10 m a metre covers 166 pixels, so the ball 0.12
    // across has a radius of 0.06 * 166 = 10. The capsule is thin but 2 m long, so a choice made
    // by its overall size would give it too many sides.
    round(PrimitiveShape::Capsule, {0, 0, 0}, {0.04f, 1, 0.04f});
    round(PrimitiveShape::Sphere, {1, 0, 0}, {0.12f, 0.12f, 0.12f});
    round(PrimitiveShape::Sphere, {1, 0, 1}, {0.3f, 0.3f, 0.3f});
    round(PrimitiveShape::Cylinder, {-1, 0, 0}, {1, 0.2f, 1});
    gather.Gather(*RenderWorld::Get(), nullptr, view, scene);
    // Counts the opaque instances of a shape at one level of detail; a higher level has fewer
    // sides.
    auto count = [&](PrimitiveShape shape, int detail) {
        return scene.opaque[static_cast<size_t>(shape)][static_cast<size_t>(detail)].size();
    };
    EXPECT_EQ(count(PrimitiveShape::Capsule, 3), 1u) << "a long thin limb: the fewest sides";
    EXPECT_EQ(count(PrimitiveShape::Sphere, 2), 1u);
    EXPECT_EQ(count(PrimitiveShape::Sphere, 1), 1u);
    EXPECT_EQ(count(PrimitiveShape::Cylinder, 0), 1u) << "a wide drum keeps every side";
}

TEST_F(Gather, HighLightsInLinearColourAndListsWhatGlows) {
    Mesh({0, 0, 0}, MakeMaterial(Color(0.5f, 0.5f, 0.5f, 1), Color(1, 0, 0, 1), 3));  // neon
    Mesh({2, 0, 0}, MakeMaterial(Color(0.5f, 0.5f, 0.5f, 1), Color(0.1f, 0.1f, 0.1f, 1)));  // a faint self-light
    view.quality = RenderQuality::Low;
    gather.Gather(*RenderWorld::Get(), nullptr, view, scene);
    EXPECT_FLOAT_EQ(Boxes()[0].color.r, 0.5f) << "low draws the stored colours";
    // The reds are 1 and 0.1, with the neon's strength of 3 left out. Taking the sum makes the
    // check independent of the order of the two boxes.
    EXPECT_FLOAT_EQ(Boxes()[0].emission.r + Boxes()[1].emission.r, 1.1f) << "and emission without its strength";
    EXPECT_EQ(scene.glowBounds.size(), 0u);

    view.quality = RenderQuality::High;
    gather.Gather(*RenderWorld::Get(), nullptr, view, scene);
    EXPECT_NEAR(Boxes()[0].color.r, 0.214f, 1e-3f) << "sRGB 0.5 is 0.214 in linear light";
    const auto& glowing = scene.glowing[static_cast<size_t>(PrimitiveShape::Box)][0];
    ASSERT_EQ(glowing.size(), 1u) << "only the neon glows";
    // A red of 1 is the same in linear light, and the strength multiplies it to 3.
    EXPECT_FLOAT_EQ(glowing[0].emission.r, 3);
    EXPECT_GT(glowing[0].emission.a, 0.9f);
    EXPECT_EQ(scene.glowBounds.size(), 1u);
}

TEST_F(Gather, TheStrongestLightsInReachOfTheViewLightTheFrameTheEarlierAmongEquals) {
    // Three lights more than a frame can take, with intensities going round 1, 2, 3, so some must
    // be left out and many are equal.
    for (int i = 0; i < kMaxPointLights + 3; ++i) Light({static_cast<float>(i % 4), 1, 0}, 1 + static_cast<float>(i % 3));
    PointLight* dark = Light({0, 1, 0}, 0);
    // At an intensity of 50 it would win on strength alone. Its range of 5 around x = 500 keeps it
    // out.
    PointLight* away = Light({500, 1, 0}, 50);  // its reach is out of view
    PointLight* strongest = Light({0, 1, 0}, 9);
    gather.Gather(*RenderWorld::Get(), nullptr, view, scene);
    ASSERT_EQ(scene.lights.size(), static_cast<size_t>(kMaxPointLights));
    // The strongest light was added last, so its first place comes from sorting and not from the
    // order of the list.
    EXPECT_FLOAT_EQ(scene.lights[0].color.r, strongest->intensity);
    for (const GatheredLight& light : scene.lights) {
        EXPECT_NE(light.color.r, dark->intensity);
        EXPECT_NE(light.position.x, away->transform()->position().x);
    }
    // The same lists give the same choice, light for light.
    GatheredScene again;
    // Many intensities are equal, so a choice that left ties open could differ between two runs.
    gather.Gather(*RenderWorld::Get(), nullptr, view, again);
    for (size_t i = 0; i < scene.lights.size(); ++i) EXPECT_EQ(scene.lights[i].position, again.lights[i].position);
    // A light's intensity is read every frame: the game may pulse it.
    strongest->intensity = 0.5f;
    // At 0.5 the light is weaker than the others at 1, 2 and 3, which are enough to fill the list,
    // so it loses the first place.
    gather.Gather(*RenderWorld::Get(), nullptr, view, scene);
    EXPECT_NE(scene.lights[0].color.r, 0.5f);
}

// The falloff takes the squared distance and the plain range: 25 with a range of 5 is exactly the
// edge. Past it the result stays 0 and does not turn negative.
TEST(LightGrid, EachLightFallsOffWithDistanceAndReachesNothingBeyondItsRange) {
    EXPECT_FLOAT_EQ(PointLightFalloff(0, 5), 1);
    EXPECT_NEAR(PointLightFalloff(1, 5), 0.5f, 0.01f);
    EXPECT_GT(PointLightFalloff(4, 5), PointLightFalloff(9, 5));
    EXPECT_FLOAT_EQ(PointLightFalloff(25, 5), 0);
    EXPECT_FLOAT_EQ(PointLightFalloff(36, 5), 0);

    LightGrid grid;
    // With no lights the grid must still answer, with black.
    grid.Build({});
    EXPECT_EQ(grid.Sample(0, 0), Vector3(0));
    // The fields are position, range and colour. The grid is sampled by x and z on the floor, so
    // this light hangs 2 above the point (2, -1), where the squared distance is 4. The blue one
    // hangs 1 above (-3, 3), where it is 1.
    GatheredLight red{{2, 2, -1}, 6, {4, 0, 0}};
    GatheredLight blue{{-3, 1, 3}, 4, {0, 0, 2}};
    grid.Build({red, blue});
    // Right under a light: its colour times the falloff over its height, facing it.
    EXPECT_NEAR(grid.Sample(2, -1).r, 4 * PointLightFalloff(4, 6), 0.05f);
    EXPECT_NEAR(grid.Sample(-3, 3).b, 2 * PointLightFalloff(1, 4), 0.05f);
    // Falling off across the floor; out of reach, dark.
    EXPECT_GT(grid.Sample(2, -1).r, grid.Sample(4, -1).r);
    // At x = 6 the squared distance is 16 + 4 = 20, still within the 36 of range 6.
    EXPECT_GT(grid.Sample(4, -1).r, grid.Sample(6, -1).r);
    // Here it is 49 + 4 = 53, beyond 36, so the red must be exactly 0.
    EXPECT_FLOAT_EQ(grid.Sample(9, -1).r, 0);
    EXPECT_FLOAT_EQ(grid.Sample(40, 40).r + grid.Sample(40, 40).b, 0);
    // The blue light is 5 and 4 away along the floor and 1 up: 42 squared, against the 16 its
    // range allows.
    EXPECT_FLOAT_EQ(grid.Sample(2, -1).b, 0);
}

TEST(LightGrid, StoredInBytesDimLightKeepsFineStepsAndTooBrightIsClamped) {
    // A light too bright for the stored range at its foot, fading to nothing: every level between.
    LightGrid grid;
    // The strong red passes the stored maximum near the light's foot, while the weak green and the
    // outer edge give the dim values.
    grid.Build({GatheredLight{{0, 1, 0}, 8, {40, 0.5f, 0}}});
    const std::vector<float>& light = grid.texels();
    const std::vector<uint8_t>& stored = grid.storedTexels();
    ASSERT_EQ(stored.size(), light.size());
    // Counts how many values fell into each band, so that the test cannot pass without having met
    // both.
    int clamped = 0, dim = 0;
    for (size_t i = 0; i < light.size(); ++i) {
        // Each texel has four values, and the fourth is not compared.
        if (i % 4 == 3) continue;
        const float s = static_cast<float>(stored[i]) / 255.0f;
        // A byte holds the square root of the light as a share of the maximum, so reading it back
        // means squaring. The error allowed below therefore grows with the square root: 0.00215 at
        // a light of 0.01, 0.017 at 1.
        const float back = s * s * LightGrid::kStoredMax;
        if (light[i] >= LightGrid::kStoredMax) {
            // Anything at or above the maximum must be stored as the full byte 255 and read back
            // as exactly the maximum, without wrapping round to a dark value.
            EXPECT_FLOAT_EQ(back, LightGrid::kStoredMax) << i;
            ++clamped;
            continue;
        }
        if (light[i] > 0 && light[i] < 0.05f) ++dim;
        // Half a step of the square root: finer the dimmer (a thousandth and a half at 0.01).
        EXPECT_NEAR(back, light[i], 0.0005f + 0.0165f * std::sqrt(light[i])) << i << " holds " << light[i];
    }
    EXPECT_GT(clamped, 0);
    EXPECT_GT(dim, 0);
}

}  // namespace
}  // namespace bassline
