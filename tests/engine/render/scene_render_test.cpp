// Small scenes built in code and drawn off-screen through the real renderer, on both qualities:
// which side of a surface shows, point lights, glow, the lists the renderer draws from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/frame/renderer.h"
#include "engine/render/camera.h"
#include "engine/platform/gl_context.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/point_light.h"
#include "engine/render/render_world.h"
#include "engine/store/preference_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Channels run from 0 to 255, so sum() goes from 0 to 765.
struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

// Runs each TEST_P once per quality. SetUp builds the context, engine, renderer and a camera ten
// units up; a test places meshes and lights, calls Step() to draw, then reads the picture back,
// mostly with PixelOf(). What a test changes in the scene shows only after the next Step().
class SceneRender : public ::testing::TestWithParam<RenderQuality> {
protected:
    void SetUp() override {
        std::string why;
        context = GlContext::CreateOffscreen(&why);
        ASSERT_NE(context, nullptr) << "no off-screen GL context: " << why;
        engine = std::make_unique<test::TestEngine>();
        renderer = &AddRenderer(engine->engine(), *context);
        renderer->SetQuality(GetParam());
        GameObject* eye = GameObject::Create("Camera");
        eye->transform()->SetPosition({0, 10, 0});
        eye->transform()->SetEulerAngles({90, 0, 0});  // straight down, +z up the screen
        camera = eye->AddComponent<Camera>();
        // Black, so that light found beside an object can only be its glow.
        camera->backgroundColor = Color(0, 0, 0, 1);
    }
    void TearDown() override {
        engine.reset();  // before the materials its renderers point at, and the context
        materials.clear();
    }

    Material* MakeMaterial(Color color, Color emission = Color::black(), float strength = 1) {
        // Held by unique_ptr so that pointers already handed out stay valid when the vector grows.
        materials.push_back(std::make_unique<Material>());
        materials.back()->color = color;
        materials.back()->emission = emission;
        materials.back()->emissionStrength = strength;
        return materials.back().get();
    }
    MeshRenderer* Mesh(const char* name, PrimitiveShape shape, Vector3 position, Vector3 scale, Material* material) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(position);
        o->transform()->SetLocalScale(scale);
        auto* mesh = o->AddComponent<MeshRenderer>();
        mesh->shape = shape;
        // The mesh only points at the material, so a test can change it later through the pointer
        // from MakeMaterial.
        mesh->SetSharedMaterial(material);
        return mesh;
    }
    Rgb PixelOf(const Vector3& world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        int w = 0, h = 0;
        const std::vector<uint8_t> pixels = renderer->ReadPixels(&w, &h);
        // The screen point counts y from the bottom, the pixel rows from the top.
        const int x = static_cast<int>(s.x), y = h - 1 - static_cast<int>(s.y);
        EXPECT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << "off the screen: " << world.x << " " << world.z;
        // EXPECT_TRUE reports but does not stop, so this guard keeps the index inside the buffer;
        // ASSERT cannot be used in a function that returns a value.
        if (x < 0 || x >= w || y < 0 || y >= h) return {0, 0, 0};
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    std::unique_ptr<GlContext> context;
    std::unique_ptr<test::TestEngine> engine;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    // Member order alone would destroy these before the engine, which is why TearDown resets the
    // engine first.
    std::vector<std::unique_ptr<Material>> materials;
};

TEST_P(SceneRender, TheSideFacingTheCameraShowsLitFromAbove) {
    // A plane has one side: seen from above it shows only if the side facing up is drawn.
    Mesh("Plane", PrimitiveShape::Plane, {-2, 0, 0}, {3, 1, 3}, MakeMaterial(Color(0.6f, 0.6f, 0.6f, 1)));
    // A flat box: its top faces the light, so it is brighter than its own ambient light alone.
    Mesh("Box", PrimitiveShape::Box, {2, 0, 0}, {3, 0.2f, 3}, MakeMaterial(Color(0.6f, 0.6f, 0.6f, 1)));
    // The direction the light travels: here straight down onto the upper sides.
    renderer->light.direction = Vector3(0, -1, 0);
    renderer->light.color = Color(0.5f, 0.5f, 0.5f, 1);
    renderer->light.ambient = Color(0.2f, 0.2f, 0.2f, 1);
    engine->Step();
    EXPECT_GT(PixelOf({-2, 0, 0}).sum(), 150) << "the plane's upper side";
    // The box is 0.2 thick about y = 0, so its top is at 0.1. Read now, because the next Step()
    // replaces the picture.
    const int lit = PixelOf({2, 0.1f, 0}).sum();
    renderer->light.direction = Vector3(0, 1, 0);  // now from below
    // With both colours black as well, the ambient light set above is what remains on the top.
    renderer->light.sunColor = Color(0, 0, 0, 1);
    renderer->light.color = Color(0, 0, 0, 1);
    engine->Step();
    EXPECT_GT(lit, PixelOf({2, 0.1f, 0}).sum() + 60) << "the top is lit by light from above only";
}

TEST_P(SceneRender, PointLightsFallOffOnHighAndAreLeftOutOnLow) {
    Mesh("Floor", PrimitiveShape::Plane, {0, 0, 0}, {20, 1, 20}, MakeMaterial(Color(0.5f, 0.5f, 0.5f, 1)));
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform()->SetPosition({0, 1, 1.5f});
    auto* light = lamp->AddComponent<PointLight>();
    light->color = Color(1, 0, 0, 1);
    light->intensity = 8;
    // The lamp hangs 1 above the floor at z = 1.5. The three points read below are 1, 2.24 and 5.1
    // away from it, so the last is out of its range and shows the floor without the lamp.
    light->range = 4;
    engine->Step();
    // Along the screen's height, the far point as far from the middle as the near one.
    const Rgb under = PixelOf({0, 0, 1.5f}), near = PixelOf({0, 0, 3.5f}), far = PixelOf({0, 0, -3.5f});
    if (GetParam() == RenderQuality::Low) {
        EXPECT_EQ(under.r, far.r) << "low lights with the directional light only";
        return;
    }
    EXPECT_GT(under.r, far.r + 60) << "red under the lamp";
    EXPECT_GT(under.r, near.r + 30) << "less of it two metres on";
    EXPECT_GT(near.r, far.r + 5);
    EXPECT_NEAR(under.g, far.g, 12) << "a red light adds red";
    // Its intensity is read every frame.
    light->intensity = 0;
    engine->Step();
    // The far point was out of the lamp's range, so its earlier reading still serves as the unlit
    // level.
    EXPECT_NEAR(PixelOf({0, 0, 3.5f}).r, far.r, 2);
}

TEST_P(SceneRender, NeonGlowsBeyondItsEdgesOnHighOnly) {
    Material* neon = MakeMaterial(Color(0.2f, 0.9f, 1, 1), Color(0.1f, 0.5f, 0.6f, 1), 6);
    Mesh("Neon", PrimitiveShape::Box, {0, 0, 0}, {3, 0.1f, 0.4f}, neon);
    engine->Step();
    // The strip is 0.4 deep and ends at z = 0.2, so this point is 0.1 clear of it.
    const Rgb beside = PixelOf({0, 0, 0.3f});  // just off the strip, on the black background
    if (GetParam() == RenderQuality::Low)
        EXPECT_EQ(beside.sum(), 0);
    else
        EXPECT_GT(beside.b, 12) << "the bloom";
    neon->emissionStrength = 1;  // a faint self-light does not glow
    engine->Step();
    EXPECT_LT(PixelOf({0, 0, 0.3f}).sum(), 6);
}

TEST_P(SceneRender, EdgesAreSmoothOnHighAndHardOnLow) {
    MeshRenderer* box = Mesh("Box", PrimitiveShape::Box, {0, 0, 0}, {4, 0.2f, 4}, MakeMaterial(Color(1, 1, 1, 1)));
    // Unturned, the edges would run along the pixel rows and columns and give few blended pixels
    // even with multisampling.
    box->transform()->SetEulerAngles({0, 30, 0});  // its edges slant across the pixels
    engine->Step();
    EXPECT_EQ(renderer->samples(), GetParam() == RenderQuality::High ? 4 : 1);
    // Along a row through the box: between the background and the top, only the multisampled
    // picture has shades in between.
    int w = 0, h = 0;
    const std::vector<uint8_t> pixels = renderer->ReadPixels(&w, &h);
    const Vector3 centre = camera->WorldToScreenPoint({0, 0.1f, 0});
    const Rgb top = PixelOf({0, 0.1f, 0});
    int between = 0;
    for (int y = static_cast<int>(centre.y) - 200; y < static_cast<int>(centre.y) + 200; ++y)
        for (int x = 0; x < w; ++x) {
            // Red alone is enough to tell the white box from the black background.
            const int v = pixels[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            // Shades within 20 of either end are left out, so small differences in the background
            // or across the top do not count as edges.
            if (v > 20 && v < top.r - 20) ++between;
        }
    if (GetParam() == RenderQuality::High)
        EXPECT_GT(between, 300) << "the edges blend into the background";
    else
        EXPECT_LT(between, 20);
}

TEST_P(SceneRender, FragmentsAreCountedPerPixelAndInvisibleImagesCostNone) {
    // Large enough to fill the view, so no pixel is left without a fragment.
    Mesh("Floor", PrimitiveShape::Plane, {0, 0, 0}, {60, 1, 60}, MakeMaterial(Color(0.5f, 0.5f, 0.5f, 1)));
    engine->Step();
    // Counted in fragments per screen pixel: 1.0 is one layer over the whole screen.
    const double scene = renderer->CountFragments();
    if (GetParam() == RenderQuality::Low)
        EXPECT_NEAR(scene, 1.0, 0.01) << "one plane over the whole screen";
    else
        EXPECT_NEAR(scene, 2.0, 0.1) << "the plane, and the resolve of the multisampled picture";
    // A screen-wide touch catcher that shows nothing costs nothing; one that shows, a fragment a pixel.
    GameObject* canvas = RectTransform::CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* catcher = RectTransform::CreateObject("Catcher", canvas->transform());
    auto* rect = static_cast<RectTransform*>(catcher->transform());
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    // Anchored from corner to corner with no extra size, the catcher covers the whole canvas.
    rect->SetSizeDelta({0, 0});
    auto* image = catcher->AddComponent<Image>();
    // At alpha 0 the image must be left out of drawing altogether, not blended in with no effect.
    image->color = Color(1, 1, 1, 0);
    engine->Step();
    EXPECT_NEAR(renderer->CountFragments(), scene, 0.01);
    // One more layer: 1 becomes 2 on low, 2 becomes 3 on high.
    image->color = Color(0, 0, 0, 0.5f);
    engine->Step();
    EXPECT_NEAR(renderer->CountFragments(), scene + 1, 0.01);
}

// A plain TEST, as it chooses the quality itself instead of taking the fixture's parameter.
TEST(RendererQuality, ComesFromThePreferenceAndSwitchesWhileRunning) {
    std::string why;
    std::unique_ptr<GlContext> context = GlContext::CreateOffscreen(&why);
    ASSERT_NE(context, nullptr) << why;
    // Declared after the context, so the engine is destroyed first, the order TearDown keeps in
    // the fixture.
    test::TestEngine engine;
    EXPECT_EQ(QualityFromPreference(0), RenderQuality::Low);
    EXPECT_EQ(QualityFromPreference(1), RenderQuality::High);
    // Set before the renderer is added, because its quality is checked before any frame runs.
    engine->preferences().SetInt(Renderer::kGraphicsPreference, 0);
    Renderer& renderer = AddRenderer(engine.engine(), *context);
    EXPECT_EQ(renderer.quality(), RenderQuality::Low);
    GameObject* eye = GameObject::Create("Camera");
    eye->AddComponent<Camera>();
    engine.Step();
    EXPECT_EQ(renderer.samples(), 1);
    renderer.SetQuality(RenderQuality::High);
    // The sample count is read only after a Step(), which gives the renderer a frame to switch in.
    engine.Step();
    EXPECT_EQ(renderer.samples(), 4);
    renderer.SetQuality(RenderQuality::Low);
    engine.Step();
    EXPECT_EQ(renderer.samples(), 1);
}

// Ends the test names in Low and High instead of the index 0 or 1.
INSTANTIATE_TEST_SUITE_P(Qualities, SceneRender, ::testing::Values(RenderQuality::Low, RenderQuality::High),
                         [](const auto& info) { return info.param == RenderQuality::Low ? "Low" : "High"; });

}  // namespace
}  // namespace bassline
