/*
 * Wires two buttons to SetOn and shows the one that matches the stored setting; IsOn reads the
 * preference each time, so no copy is held here to fall out of step.
 */
#include "game/ui/battery_saver_switch.h"

#include "engine/core/game_object.h"
#include "engine/render/frame/renderer.h"
#include "engine/store/preference_store.h"
#include "engine/ui/button.h"

namespace bassline {

bool BatterySaverSwitch::IsOn() { return PlayerPrefs::GetInt(Renderer::kBatterySaverPreference, 0) != 0; }

void BatterySaverSwitch::Awake() {
    Ref<BatterySaverSwitch> self(this);
    auto wire = [&self](GameObject* toggle, bool on) {
        Button* button = toggle ? toggle->GetComponent<Button>() : nullptr;
        if (!button) return;
        // Clearing first means a repeated wiring does not stack up listeners, and one click
        // applies the setting once.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, on] {
            if (BatterySaverSwitch* saver = self.get()) saver->SetOn(on);
        });
    };
    wire(onButton.get(), false);
    wire(offButton.get(), true);
}

void BatterySaverSwitch::OnEnable() { Show(IsOn()); }

void BatterySaverSwitch::SetOn(bool on) {
    // The preference is written before the renderer is touched, because the quality is worked out
    // from the stored preferences.
    PlayerPrefs::SetInt(Renderer::kBatterySaverPreference, on ? 1 : 0);
    if (Renderer* renderer = EngineCore::GetSystem<Renderer>()) renderer->SetQuality(Renderer::QualityFromPreferences());
    Show(on);
}

void BatterySaverSwitch::Show(bool on) {
    if (GameObject* shown = onButton.get()) shown->SetActive(on);
    if (GameObject* hidden = offButton.get()) hidden->SetActive(!on);
}

}  // namespace bassline
