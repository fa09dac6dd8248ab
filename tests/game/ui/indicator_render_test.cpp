// The display drawn off-screen: the target indicator stays whole on the screen and under the
// panels, the settings panel is opaque, and the settings button is a gear.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/scene.h"
#include "game/ui/guide.h"
#include "game/ui/target_indicator.h"
#include "game/ui/ui_manager.h"
#include "support/game/offscreen_club.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

using test::Rgb;

constexpr float kWidth = 1080, kHeight = 1920;  // the off-screen club's screen: canvas units are pixels

class IndicatorRender : public test::OffscreenClub {
protected:
    void SetUp() override {
        OffscreenClub::SetUp();
        if (HasFatalFailure()) return;
        renderer->SetQuality(RenderQuality::Low);
        engine->StepSeconds(1.5f);  // the silent start's shake is over and the camera rests
        ui = UIManager::instance.get();
        ASSERT_TRUE(ui && ui->targetIndicator);
        indicator = ui->targetIndicator.get();
        // The indicator is pointed by hand here: the guide, which points it every frame, is off.
        Guide* guide = Scene::FindObjectOfType<Guide>();
        ASSERT_TRUE(guide);
        guide->SetEnabled(false);
        mark = GameObject::Create("Mark");
    }
    // Points the indicator at a world point behind the screen point `at` and lets it glide there.
    void PointAt(Vector2 at) {
        mark->transform()->SetPosition(Camera::main()->ScreenToWorldPoint({at.x, at.y, 15}));
        ui->PointIndicatorAt(mark);
        engine->Step(30);
    }
    static bool Pink(Rgb c) { return c.r > 200 && c.g < 110 && c.b > 120; }

    UIManager* ui = nullptr;
    TargetIndicator* indicator = nullptr;
    GameObject* mark = nullptr;
};

TEST_F(IndicatorRender, TheMarkerWithItsPillStaysWholeOnScreenAndBelowTheTopBar) {
    ASSERT_TRUE(ui->isNoMusicShown()) << "silent at the start: the round face with its pill shows";
    const float top = kHeight - indicator->topInset;
    for (const Vector2 at : {Vector2(kWidth - 30, kHeight * 0.5f), Vector2(30, 40), Vector2(kWidth * 0.5f, kHeight - 60)}) {
        PointAt(at);
        ASSERT_FALSE(indicator->isOutOfSight());
        for (const Graphic* part : indicator->InScreenTargetIndicator->gameObject()->GetComponentsInChildren<Graphic>()) {
            const Rect r = dynamic_cast<const RectTransform*>(part->transform())->ScreenRect();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= kWidth && r.y + r.height <= top)
                << part->gameObject()->name << " of the marker for a target at " << at.x << ", " << at.y << " reaches "
                << r.x << ".." << r.x + r.width << ", " << r.y << ".." << r.y + r.height;
        }
    }
}

TEST_F(IndicatorRender, TheEdgeMarkerIsDrawnUnderTheOpaqueSettingsPanel) {
    PointAt({-600, 2125});  // off to the upper left: the marker lands on the left edge by the panel's switches
    ASSERT_TRUE(indicator->isOutOfSight());
    const Vector2 marker(indicator->transform()->position());
    EXPECT_TRUE(Pink(PixelAt(marker))) << "the edge marker shows on the left";
    ui->ShowSettings(true);
    engine->Step(2);
    const auto* panel = dynamic_cast<RectTransform*>(ui->settingsTab->transform()->GetChild(0));
    ASSERT_TRUE(panel->ScreenRect().Contains(marker)) << "the marker lies under the panel";
    const Rgb over = PixelAt(marker);
    const Color colour = panel->gameObject()->GetComponent<Image>()->color;
    EXPECT_EQ(colour.a, 1) << "opaque";
    EXPECT_NEAR(over.r, colour.r * 255, 3);
    EXPECT_NEAR(over.g, colour.g * 255, 3);
    EXPECT_NEAR(over.b, colour.b * 255, 3) << "the panel, not the marker, shows there";
}

TEST_F(IndicatorRender, TheSettingsButtonIsAGear) {
    const Vector2 c = dynamic_cast<RectTransform*>(ui->settingsButton->transform())->ScreenRect().center();
    const auto at = [&](float radius, float degrees) {
        const float a = degrees * 3.14159265f / 180;
        return PixelAt({c.x + radius * std::sin(a), c.y + radius * std::cos(a)});
    };
    const auto white = [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    EXPECT_FALSE(white(at(0, 0))) << "a hole in the middle";
    for (int tooth = 0; tooth < 8; ++tooth) {
        EXPECT_TRUE(white(at(22, tooth * 45.0f + 20))) << "the wheel round the hole";
        EXPECT_TRUE(white(at(36, tooth * 45.0f))) << "tooth " << tooth;
        EXPECT_FALSE(white(at(36, tooth * 45.0f + 22.5f))) << "a gap after tooth " << tooth;
    }
}

}  // namespace
}  // namespace bassline
