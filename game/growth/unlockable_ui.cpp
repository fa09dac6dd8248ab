/*
 * Shows the remaining price as text and the paid part as a bar. Awake builds one reusable pulse on
 * the text's parent, which SetMoneyToWorldCanvas replays.
 */
#include "game/growth/unlockable_ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace bassline {
namespace {
constexpr float kPulseScale = 1.2f;
constexpr float kPulseDuration = 0.25f;
}  // namespace

void UnlockableUI::Awake() {
    Transform* parent = costText ? costText->transform()->parent() : nullptr;
    if (!parent) return;
    // Kept for replays; left at its end so the price shows at its normal size until it changes.
    t = Tween::Scale(parent, parent->localScale() * kPulseScale, kPulseDuration).From().SetAutoKill(false);
    t.Complete();
}

void UnlockableUI::SetMoneyToWorldCanvas(int32_t moneyAmount) {
    if (costText) costText->text = std::to_string(moneyAmount);
    // Payments can arrive faster than the pulse lasts, so a running pulse is left to finish
    // instead of jumping back to its start.
    if (!t.IsPlaying()) t.Restart();
}

void UnlockableUI::SetProgress(float paid) {
    RectTransform* fill = progressFill.get();
    if (!fill) return;
    // NaN would pass through std::clamp unchanged, so non-finite values count as nothing paid.
    const float part = std::isfinite(paid) ? std::clamp(paid, 0.0f, 1.0f) : 0.0f;
    fill->SetAnchorMin(Vector2(0, fill->anchorMin().y));
    fill->SetAnchorMax(Vector2(part, fill->anchorMax().y));
    fill->gameObject()->SetActive(part > 0);
}

}  // namespace bassline
