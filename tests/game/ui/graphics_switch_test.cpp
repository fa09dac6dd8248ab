// The settings panel's "Graphics" and "Battery saver" switches in the club drawn off-screen,
// tapped as a player taps them: the gear opens the panel, a tap on a switch changes what the
// renderer draws with from the next frame on, with no restart, and keeps it as the preference.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/store/preference_store.h"
#include "engine/render/frame/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/battery_saver_switch.h"
#include "game/ui/graphics_switch.h"
#include "game/ui/ui_manager.h"
#include "support/game/offscreen_club.h"
#include "support/injected_pointer.h"

namespace bassline {
namespace {

// Drives the settings switches as a player would: OpenSettings steps the club, taps the gear and
// hands back the switch component, and Tap presses one of that switch's buttons. The tests then
// read the outcome from the inherited renderer, from which of the two buttons is active and from
// PlayerPrefs. A pointer to a switch belongs to the loaded scene, so it has to be fetched again
// after a restart.
class GraphicsSwitchRender : public test::OffscreenClub {
protected:
    // Down and up fall in separate frames, so the input code sees a press before its release. The
    // element must sit on a RectTransform, whose centre is read at the moment of the call.
    void Tap(GameObject* element) {
        pointer.Down(dynamic_cast<RectTransform*>(element->transform())->ScreenRect().center());
        engine->Step();
        pointer.Up();
        engine->Step();
    }
    // Opens the settings panel with the gear; the switch sits in it.
    template <class Switch = GraphicsSwitch>
    Switch* OpenSettings(const char* row = "GraphicsRow") {
        engine->Step(2);
        Tap(UIManager::instance->settingsButton->gameObject());
        GameObject* found = SceneManager::GetActiveScene().FindByPath(
            std::string("GameCanvas/InGameCanvas/NonRestrictedInGameCanvas/Buttons/SettingsTab/Panel/") + row);
        // Null stands for a row that is not at the path, a panel still closed or a row without a
        // Switch, so a caller's null check also proves that the gear worked.
        return found && found->activeInHierarchy() ? found->GetComponent<Switch>() : nullptr;
    }
    test::InjectedPointer pointer;
};

TEST_F(GraphicsSwitchRender, ATapSwitchesTheQualityAtOnceAndKeepsIt) {
    GraphicsSwitch* graphics = OpenSettings();
    ASSERT_NE(graphics, nullptr) << "the gear opens the panel with the switch";
    ASSERT_EQ(renderer->quality(), RenderQuality::High);
    EXPECT_TRUE(graphics->highButton->activeSelf()) << "it shows the quality in use";
    EXPECT_FALSE(graphics->lowButton->activeSelf());

    struct Step {
        bool tapHigh;  // the button that shows now
        RenderQuality then;
        int kept;
    };
    // The second round starts from what the first left: High is tapped to Low and stores 0, then
    // Low is tapped back to High and stores 1.
    for (const Step step : {Step{true, RenderQuality::Low, 0}, Step{false, RenderQuality::High, 1}}) {
        GameObject* shown = step.tapHigh ? graphics->highButton.get() : graphics->lowButton.get();
        Tap(shown);
        EXPECT_EQ(renderer->quality(), step.then);
        // The fallback of -1 matches neither stored value, so a preference that was not written
        // fails here.
        EXPECT_EQ(PlayerPrefs::GetInt(Renderer::kGraphicsPreference, -1), step.kept);
        EXPECT_FALSE(shown->activeSelf());
        EXPECT_EQ(graphics->highButton->activeSelf(), step.then == RenderQuality::High);
        if (step.then == RenderQuality::Low) {
            EXPECT_EQ(renderer->samples(), 1) << "the frames since are drawn without multisampling";
        }
    }
}

TEST_F(GraphicsSwitchRender, ARunStartedLowShowsLow) {
    // Set before the panel opens and without a stored preference, so the switch can show Low only
    // by following the renderer.
    renderer->SetQuality(RenderQuality::Low);  // as --graphics low does
    GraphicsSwitch* graphics = OpenSettings();
    ASSERT_NE(graphics, nullptr);
    EXPECT_TRUE(graphics->lowButton->activeSelf());
    EXPECT_FALSE(graphics->highButton->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey(Renderer::kGraphicsPreference)) << "showing the setting keeps nothing";
}

TEST_F(GraphicsSwitchRender, BatterySaverDrawsLowAndIsKeptAcrossARestart) {
    BatterySaverSwitch* saver = OpenSettings<BatterySaverSwitch>("BatterySaverRow");
    ASSERT_NE(saver, nullptr) << "the panel shows Battery saver";
    EXPECT_TRUE(saver->offButton->activeSelf()) << "off by default";
    EXPECT_FALSE(saver->onButton->activeSelf());
    Tap(saver->offButton.get());
    EXPECT_EQ(renderer->quality(), RenderQuality::Low);
    EXPECT_EQ(PlayerPrefs::GetInt(Renderer::kBatterySaverPreference, -1), 1);
    EXPECT_TRUE(saver->onButton->activeSelf());

    engine->Restart();
    // The restarted engine needs a renderer of its own, and the fixture's pointer must move to it.
    // Its quality is checked before the club loads, so Low has to come from the stored preference
    // and not from the panel's switch.
    renderer = &AddRenderer(engine->engine(), *context);
    EXPECT_EQ(renderer->quality(), RenderQuality::Low) << "kept: the next start draws low";
    engine->LoadFile("scenes/club.json");
    saver = OpenSettings<BatterySaverSwitch>("BatterySaverRow");
    ASSERT_NE(saver, nullptr);
    EXPECT_TRUE(saver->onButton->activeSelf()) << "and the panel shows it on";
    Tap(saver->onButton.get());
    // This test leaves the Graphics switch alone, so the quality to return to is the default,
    // High.
    EXPECT_EQ(renderer->quality(), RenderQuality::High) << "off again: the Graphics setting's quality";
    EXPECT_EQ(PlayerPrefs::GetInt(Renderer::kBatterySaverPreference, -1), 0);
}

}  // namespace
}  // namespace bassline
