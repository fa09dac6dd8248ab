#pragma once
// The settings panel's "Battery saver" switch: on, the window draws at most 30 frames a second
// with the low graphics; off (the default), up to 60 with the "Graphics" setting. A click applies
// it at once and keeps it in the preference "BatterySaver", which the window's frame loop and
// the renderer read at start. The button showing the setting in use is active.
#include "engine/core/behaviour.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class BatterySaverSwitch : public Behaviour {
public:
    Ref<GameObject> onButton;   // shown while on; a click turns it off
    Ref<GameObject> offButton;  // shown while off; a click turns it on

    template <class V>
    void Visit(V& v) {
        v("onButton", onButton);
        v("offButton", offButton);
        if constexpr (kWritesRunTimeFields<V>) {
            bool on = IsOn();
            v("on", on);
        }
    }

    void Awake() override;
    void OnEnable() override;

    // Keeps the setting, applies its graphics to the renderer (none headless) and shows its button.
    void SetOn(bool on);
    static bool IsOn();

private:
    void Show(bool on);
};

}  // namespace bassline
