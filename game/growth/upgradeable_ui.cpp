#include "game/growth/upgradeable_ui.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/ui/text.h"

namespace bassline {
namespace {
constexpr float kPulseScale = 1.2f;
constexpr float kPulseDuration = 0.3f;
}  // namespace

void UpgradeableUI::Awake() {
    Transform* parent = costText ? costText->transform()->parent() : nullptr;
    if (!parent) return;
    // Kept for replays; left at its end so the price shows at its normal size until it changes.
    t = Tween::Scale(parent, parent->localScale() * kPulseScale, kPulseDuration).From().SetAutoKill(false);
    t.Complete();
}

void UpgradeableUI::ShowMaxLevel() {
    if (costText) costText->text = "MAX";
}

void UpgradeableUI::SetMoneyToWorldCanvas(int32_t moneyAmount) {
    if (costText) costText->text = std::to_string(moneyAmount);
    if (!t.IsPlaying()) t.Restart();
}

}  // namespace bassline
