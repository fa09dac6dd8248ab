#pragma once
// The price of an upgrade point's next level, with a short pulse each time it changes.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/tween/tween.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class Text;

class UpgradeableUI : public Behaviour {
public:
    Ref<Text> costText;

    void Awake() override;

    void SetMoneyToWorldCanvas(int32_t moneyAmount);
    // The point is at its highest level: "MAX" in place of a price.
    void ShowMaxLevel();

    template <class V>
    void Visit(V& v) {
        v("costText", costText);
        RunTimeField(v, "t", [this] { return PulseState(); });
    }

private:
    // "playing", "done" or "none": the price pulse as the state dump shows it.
    std::string PulseState() const { return t.IsPlaying() ? "playing" : t.IsActive() ? "done" : "none"; }
    Tween t;
};

}  // namespace bassline
