// Small scenes built in code and drawn off-screen through the real renderer, on both qualities:
// which side of a surface shows, point lights, glow, the lists the renderer draws from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/platform/renderer.h"
#include "engine/render/camera.h"
#include "engine/render/gl_context.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/point_light.h"
#include "engine/render/render_world.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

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
        camera->backgroundColor = Color(0, 0, 0, 1);
    }
    void TearDown() override {
        engine.reset();  // before the materials its renderers point at, and the context
        materials.clear();
    }

    Material* MakeMaterial(Color color, Color emission = Color::black(), float strength = 1) {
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
        mesh->SetSharedMaterial(material);
        return mesh;
    }
    Rgb PixelOf(const Vector3& world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        int w = 0, h = 0;
        const std::vector<uint8_t> pixels = renderer->ReadPixels(&w, &h);
        const int x = static_cast<int>(s.x), y = h - 1 - static_cast<int>(s.y);
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    std::unique_ptr<GlContext> context;
    std::unique_ptr<test::TestEngine> engine;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    std::vector<std::unique_ptr<Material>> materials;
};

TEST_P(SceneRender, TheSideFacingTheCameraShowsLitFromAbove) {
    // A plane has one side: seen from above it shows only if the side facing up is drawn.
    Mesh("Plane", PrimitiveShape::Plane, {-2, 0, 0}, {3, 1, 3}, MakeMaterial(Color(0.6f, 0.6f, 0.6f, 1)));
    // A flat box: its top faces the light, so it is brighter than its own ambient light alone.
    Mesh("Box", PrimitiveShape::Box, {2, 0, 0}, {3, 0.2f, 3}, MakeMaterial(Color(0.6f, 0.6f, 0.6f, 1)));
    renderer->light.direction = Vector3(0, -1, 0);
    renderer->light.color = Color(0.5f, 0.5f, 0.5f, 1);
    renderer->light.ambient = Color(0.2f, 0.2f, 0.2f, 1);
    engine->Step();
    EXPECT_GT(PixelOf({-2, 0, 0}).sum(), 150) << "the plane's upper side";
    const int lit = PixelOf({2, 0.1f, 0}).sum();
    renderer->light.direction = Vector3(0, 1, 0);  // now from below
    renderer->light.sunColor = Color(0, 0, 0, 1);
    renderer->light.color = Color(0, 0, 0, 1);
    engine->Step();
    EXPECT_GT(lit, PixelOf({2, 0.1f, 0}).sum() + 60) << "the top is lit by light from above only";
}

INSTANTIATE_TEST_SUITE_P(Qualities, SceneRender, ::testing::Values(RenderQuality::Low, RenderQuality::High),
                         [](const auto& info) { return info.param == RenderQuality::Low ? "Low" : "High"; });

}  // namespace
}  // namespace bassline
