#pragma once
// The price of an upgrade point's next level, with a short pulse each time it changes.
#include "engine/core/behaviour.h"
#include "engine/tween/tween.h"

namespace bassline {

class Text;

class UpgradeableUI : public Behaviour {
public:
    Ref<Text> costText;

    void Awake() override;

    void SetMoneyToWorldCanvas(int32_t moneyAmount);

    template <class V>
    void Visit(V& v) {
        v("costText", costText);
    }

private:
    Tween t;
};

}  // namespace bassline
