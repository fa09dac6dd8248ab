// The settings panel's "Graphics" switch in the club drawn off-screen: a click changes what the
// renderer draws with from the next frame on, with no restart, and keeps it as the preference.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/renderer.h"
#include "engine/ui/button.h"
#include "game/ui/graphics_switch.h"
#include "game/ui/ui_manager.h"
#include "support/game/offscreen_club.h"

namespace bassline {
namespace {

class GraphicsSwitchRender : public test::OffscreenClub {
protected:
    // Opens the settings panel with the gear, as a player does; the switch sits in it.
    GraphicsSwitch* OpenSettings() {
        engine->Step(2);
        UIManager::instance->settingsButton->onClick.Invoke();
        engine->Step();
        GameObject* row = SceneManager::GetActiveScene().FindByPath(
            "GameCanvas/InGameCanvas/NonRestrictedInGameCanvas/Buttons/SettingsTab/Panel/GraphicsRow");
        return row && row->activeInHierarchy() ? row->GetComponent<GraphicsSwitch>() : nullptr;
    }
};

TEST_F(GraphicsSwitchRender, AClickSwitchesTheQualityAtOnceAndKeepsIt) {
    GraphicsSwitch* graphics = OpenSettings();
    ASSERT_NE(graphics, nullptr) << "the settings panel shows the switch";
    ASSERT_EQ(renderer->quality(), RenderQuality::High);
    EXPECT_TRUE(graphics->highButton->activeSelf()) << "it shows the quality in use";
    EXPECT_FALSE(graphics->lowButton->activeSelf());

    struct Step {
        bool clickHigh;  // the button that shows now
        RenderQuality then;
        int kept;
    };
    for (const Step step : {Step{true, RenderQuality::Low, 0}, Step{false, RenderQuality::High, 1}}) {
        GameObject* shown = step.clickHigh ? graphics->highButton.get() : graphics->lowButton.get();
        shown->GetComponent<Button>()->onClick.Invoke();
        EXPECT_EQ(renderer->quality(), step.then);
        EXPECT_EQ(PlayerPrefs::GetInt(Renderer::kGraphicsPreference, -1), step.kept);
        EXPECT_FALSE(shown->activeSelf());
        EXPECT_EQ(graphics->highButton->activeSelf(), step.then == RenderQuality::High);
        engine->Step();
        if (step.then == RenderQuality::Low) {
            EXPECT_EQ(renderer->samples(), 1) << "the next frame is drawn without multisampling";
        }
    }
}

TEST_F(GraphicsSwitchRender, ARunStartedLowShowsLow) {
    renderer->SetQuality(RenderQuality::Low);  // as --graphics low does
    GraphicsSwitch* graphics = OpenSettings();
    ASSERT_NE(graphics, nullptr);
    EXPECT_TRUE(graphics->lowButton->activeSelf());
    EXPECT_FALSE(graphics->highButton->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey(Renderer::kGraphicsPreference)) << "showing the setting keeps nothing";
}

}  // namespace
}  // namespace bassline
