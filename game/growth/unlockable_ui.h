#pragma once
// The price shown over an unlockable's pay pad, with a short pulse each time it changes, and a
// bar that fills as the price is paid off.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/tween/tween.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class RectTransform;
class Text;

class UnlockableUI : public Behaviour {
public:
    Ref<Text> costText;
    // Optional: stretched from the left edge of its parent to the part of the price paid.
    Ref<RectTransform> progressFill;

    void Awake() override;

    void SetMoneyToWorldCanvas(int32_t moneyAmount);
    // `paid` is the part of the price paid so far, 0 to 1.
    void SetProgress(float paid);

    template <class V>
    void Visit(V& v) {
        v("costText", costText);
        RunTimeField(v, "t", [this] { return PulseState(); });
        v("progressFill", progressFill);
    }

private:
    // "playing", "done" or "none": the price pulse as the state dump shows it.
    std::string PulseState() const { return t.IsPlaying() ? "playing" : t.IsActive() ? "done" : "none"; }
    Tween t;
};

}  // namespace bassline
