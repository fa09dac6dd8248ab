// See-through meshes blend in the order the scene lists them, whatever their materials' addresses,
// so a screenshot of a run is the same in every run.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/frame/renderer.h"
#include "engine/render/camera.h"
#include "engine/platform/gl_context.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// The red and blue channels at the centre of a frame of two half see-through boxes in one place,
// red listed first or last.
struct Blend {
    int red = 0, blue = 0;
};

Blend DrawTwoBoxes(bool redLast) {
    std::string why;
    const std::unique_ptr<GlContext> context = GlContext::CreateOffscreen(&why);
    EXPECT_NE(context, nullptr) << "no off-screen GL context: " << why;
    if (!context) return {};
    auto engine = std::make_unique<test::TestEngine>();
    Renderer& renderer = AddRenderer(engine->engine(), *context);

    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->SetPosition({0, 10, 0});
    eye->transform()->SetEulerAngles({90, 0, 0});  // straight down on the boxes
    eye->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
    auto red = std::make_unique<Material>();
    auto blue = std::make_unique<Material>();
    red->color = Color(1, 0, 0, 0.5f);
    blue->color = Color(0, 0, 1, 0.5f);
    const std::array<Material*, 2> order = redLast ? std::array<Material*, 2>{blue.get(), red.get()}
                                                   : std::array<Material*, 2>{red.get(), blue.get()};
    for (Material* material : order) {
        auto* box = GameObject::Create("Box")->AddComponent<MeshRenderer>();
        box->shape = PrimitiveShape::Box;
        box->transform()->SetLocalScale({3, 0.2f, 3});
        box->SetSharedMaterial(material);
    }
    engine->Step();

    int w = 0, h = 0;
    const auto pixels = renderer.ReadPixels(&w, &h);
    const size_t centre = (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4;
    const Blend blend{pixels[centre], pixels[centre + 2]};
    engine.reset();
    return blend;
}

// The box the scene lists last is drawn over the other, so its colour counts for more. Whichever
// material lies at the lower address, one of the two orders lists it last: an order by address
// would draw both frames alike.
TEST(SeeThroughMeshes, BlendInSceneOrderNotByMaterialAddress) {
    const Blend redLast = DrawTwoBoxes(true);
    const Blend blueLast = DrawTwoBoxes(false);
    ASSERT_GT(redLast.red + redLast.blue, 40) << "the boxes are in view";
    EXPECT_GT(redLast.red, blueLast.red) << "red, listed last, is drawn last";
    EXPECT_GT(blueLast.blue, redLast.blue) << "blue, listed last, is drawn last";
}

}  // namespace
}  // namespace bassline
