// See-through meshes blend in the order the scene lists them, whatever their materials' addresses,
// so a screenshot of a run is the same in every run.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/platform/renderer.h"
#include "engine/render/camera.h"
#include "engine/render/gl_context.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

TEST(SeeThroughMeshes, BlendInSceneOrderNotByMaterialAddress) {
    std::string why;
    const std::unique_ptr<GlContext> context = GlContext::CreateOffscreen(&why);
    ASSERT_NE(context, nullptr) << "no off-screen GL context: " << why;
    auto engine = std::make_unique<test::TestEngine>(test::EngineOnly());
    Renderer& renderer = AddRenderer(engine->engine(), *context);

    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->SetPosition({0, 0, -4});
    eye->AddComponent<Camera>();
    // Two half see-through boxes in one place; the one the scene lists last is drawn over the
    // other, so its colour leads. It gets the material at the lower address, which an order by
    // address would draw first.
    auto red = std::make_unique<Material>();
    auto blue = std::make_unique<Material>();
    red->color = Color(1, 0, 0, 0.5f);
    blue->color = Color(0, 0, 1, 0.5f);
    Material* lower = red.get() < blue.get() ? red.get() : blue.get();
    Material* higher = lower == red.get() ? blue.get() : red.get();
    for (Material* material : {higher, lower}) {
        auto* box = GameObject::Create("Box")->AddComponent<MeshRenderer>();
        box->shape = PrimitiveShape::Box;
        box->SetSharedMaterial(material);
    }
    engine->Step();

    int w = 0, h = 0;
    const auto pixels = renderer.ReadPixels(&w, &h);
    const size_t centre = (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4;
    const int r = pixels[centre], b = pixels[centre + 2];
    ASSERT_GT(r + b, 40) << "the boxes are in view";
    if (lower == red.get())
        EXPECT_GT(r, b) << "red, listed last, is drawn last";
    else
        EXPECT_GT(b, r) << "blue, listed last, is drawn last";
    engine.reset();
}

}  // namespace
}  // namespace bassline
