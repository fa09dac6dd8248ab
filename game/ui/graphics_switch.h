#pragma once
// The settings panel's "Graphics" switch: high (the default) or low, for weak phones. A click
// applies the other setting at once, no restart, and keeps it in the preference "Graphics"
// that the renderer reads at start. Of its two buttons the one showing the setting in use is
// active, as with the panel's other switches.
#include "engine/core/behaviour.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class GraphicsSwitch : public Behaviour {
public:
    Ref<GameObject> highButton;  // shown while on high; a click turns it to low
    Ref<GameObject> lowButton;   // shown while on low; a click turns it to high

    template <class V>
    void Visit(V& v) {
        v("highButton", highButton);
        v("lowButton", lowButton);
        RunTimeField(v, "high", [] { return IsHigh(); });
    }

    void Awake() override;
    void OnEnable() override;

    // Applies the setting to the renderer (where there is one: none headless), keeps it and
    // shows its button.
    void SetHigh(bool high);
    // The setting in use: the renderer's, else the one kept.
    static bool IsHigh();

private:
    void Show(bool high);
};

}  // namespace bassline
