// An ordering customer's bubble drawn off-screen: the wanted drink reads at a glance, its colour
// filling a round bubble a tenth of the screen across with its mark big and white in the middle.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "game/customers/customer_state_manager.h"
#include "game/customers/order_bubble.h"
#include "support/game/offscreen_club.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

using test::Rgb;

class OrderBubbleRender : public test::OffscreenClub {};

TEST_F(OrderBubbleRender, TheWantedDrinkFillsARoundBubbleWithItsMarkOnIt) {
    // The first customers sit at the first table and ask for the open bar's red.
    OrderBubble* shown = nullptr;
    const auto ordering = [&] {
        for (OrderBubble* bubble : Scene::FindObjectsOfType<OrderBubble>())
            if (bubble->isShown() && bubble->gameObject()->name == "BubbleRed") shown = bubble;
        return shown != nullptr;
    };
    renderer->SetQuality(RenderQuality::Low);  // quicker while the club fills
    ASSERT_TRUE(engine->StepUntil(ordering, 40).held) << "a customer orders";
    renderer->SetQuality(RenderQuality::High);
    engine->Step(30);  // popped up and turned to the camera
    ASSERT_TRUE(shown->isShown());
    const Vector3 centre = Camera::main()->WorldToScreenPoint(shown->bubble->transform()->position());
    ASSERT_GT(centre.z, 0);

    auto isRed = [](Rgb c) { return c.r > 150 && c.g < 100 && c.b < 120; };
    auto isWhite = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    // Across the middle row: a run of red either side of the white mark.
    int red = 0, white = 0;
    for (int dx = -90; dx <= 90; ++dx) {
        const Rgb c = PixelAt({centre.x + static_cast<float>(dx), centre.y});
        red += isRed(c);
        white += isWhite(c);
    }
    EXPECT_GE(red + white, 110) << "the bubble is a tenth of the screen across";
    EXPECT_GE(red, 40) << "mostly the drink's colour";
    EXPECT_GE(white, 20) << "with the red drink's steps on it";
    EXPECT_TRUE(isWhite(PixelAt({centre.x, centre.y}))) << "the mark sits in the middle";
}

}  // namespace
}  // namespace bassline
