/*
 * Carries a click on either toggle button through to the renderer's quality, the stored preference
 * and the button on show. Awake wires the buttons, OnEnable matches them to the setting in use,
 * and SetHigh handles each click.
 */
#include "game/ui/graphics_switch.h"

#include "engine/core/game_object.h"
#include "engine/store/preference_store.h"
#include "engine/render/frame/renderer.h"
#include "engine/ui/button.h"

namespace bassline {

bool GraphicsSwitch::IsHigh() {
    if (const Renderer* renderer = EngineCore::GetSystem<Renderer>()) return renderer->quality() == RenderQuality::High;
    // With nothing stored, the fallback of 1 is what gets converted.
    return QualityFromPreference(PlayerPrefs::GetInt(Renderer::kGraphicsPreference, 1)) == RenderQuality::High;
}

void GraphicsSwitch::Awake() {
    Ref<GraphicsSwitch> self(this);
    auto wire = [&self](GameObject* toggle, bool high) {
        Button* button = toggle ? toggle->GetComponent<Button>() : nullptr;
        if (!button) return;
        // Clearing first leaves one handler per button, so a click applies the setting once.
        button->onClick.RemoveAllListeners();
        // The handler holds a Ref and checks it, so a click that finds the switch gone does
        // nothing.
        button->onClick.AddListener([self, high] {
            if (GraphicsSwitch* graphics = self.get()) graphics->SetHigh(high);
        });
    };
    wire(highButton.get(), false);
    wire(lowButton.get(), true);
}

// Each time the panel opens: what the renderer draws with now (a run started with --graphics
// keeps its choice).
void GraphicsSwitch::OnEnable() { Show(IsHigh()); }

void GraphicsSwitch::SetHigh(bool high) {
    const RenderQuality quality = high ? RenderQuality::High : RenderQuality::Low;
    if (Renderer* renderer = EngineCore::GetSystem<Renderer>()) renderer->SetQuality(quality);
    // Stored even without a renderer, since IsHigh then reads it back from here.
    PlayerPrefs::SetInt(Renderer::kGraphicsPreference, high ? 1 : 0);
    Show(high);
}

void GraphicsSwitch::Show(bool high) {
    if (GameObject* on = highButton.get()) on->SetActive(high);
    if (GameObject* off = lowButton.get()) off->SetActive(!high);
}

}  // namespace bassline
