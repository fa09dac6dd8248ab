#include "game/ui/ui_manager.h"

#include <charconv>
#include <limits>

#include "engine/content/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/frame/manager_registration.h"

namespace bassline {
namespace {

constexpr float kPopScale = 1.1f;
constexpr float kPopDuration = 0.25f;
constexpr int kCounterCount = 4;
constexpr float kPanelPopScale = 1.1f;
constexpr float kPanelPopDuration = 0.8f;
constexpr int kPanelPops = 3;

// The count a counter shows; a text that is no integer counts as 0.
int64_t ShownCount(const Text& text) {
    int64_t value = 0;
    const char* begin = text.text.data();
    const char* end = begin + text.text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

void ShowCounter(Text& text, bool visible) {
    if (Transform* parent = text.transform()->parent()) parent->gameObject()->SetActive(visible);
}

}  // namespace

void UIManager::Awake() { RegisterKeepFirstDestroy(instance, this); }

void UIManager::SetMoneyText(int32_t _moneyAmount) {
    if (!moneyText) return;
    moneyText->text = std::to_string(_moneyAmount);
    Transform* pulsing = moneyText->transform()->parent();
    if (!pulsing || moneyPop_.IsPlaying()) return;
    moneyPop_ = Tween::Scale(pulsing, kPopScale, kPopDuration).From();
}

void UIManager::SetBeverageCounter(EOrderType orderType, int32_t _beverageAmount) {
    const int index = GetConvertedBeverageType(orderType);
    if (index < 0 || index >= static_cast<int>(beverageCounterTexts.size())) return;
    Text* text = beverageCounterTexts[static_cast<size_t>(index)].get();
    if (!text) return;
    const int64_t sum = ShownCount(*text) + _beverageAmount;
    if (sum < 1) {
        text->text = "0";
        ShowCounter(*text, false);
        return;
    }
    text->text = std::to_string(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
    ShowCounter(*text, true);
}

void UIManager::ResetAllBeverageCounters() {
    for (const Ref<Text>& text : beverageCounterTexts) {
        if (!text) continue;
        text->text = "0";
        ShowCounter(*text, false);
    }
}

int UIManager::GetConvertedBeverageType(EOrderType orderType) {
    static constexpr int kIndexByValue[] = {3, 2, -1, 0, -1, 1};
    const auto value = static_cast<int32_t>(orderType);
    return value >= 1 && value <= 6 ? kIndexByValue[value - 1] : -1;
}

void UIManager::CastUpgradeUI(EUpgradeType upgradeType) {
    const auto index = static_cast<size_t>(upgradeType);
    if (index < upgradeParents.size()) PopPanel(upgradeParents[index].get());
}

void UIManager::CastPlayerUpgradeUI() { PopPanel(playerUpgradeUI.get()); }

// Shows the panel, pulses it three times and hides it; a new pop ends the one before.
void UIManager::PopPanel(GameObject* panel) {
    if (!panel) return;
    panelPop_.Kill();
    if (GameObject* previous = poppedPanel_.get()) {
        previous->transform()->SetLocalScale(Vector3(1, 1, 1));
        previous->SetActive(false);
    }
    poppedPanel_ = panel;
    panel->SetActive(true);
    Ref<GameObject> shown(panel);
    panelPop_ = Tween::Scale(panel->transform(), kPanelPopScale, kPanelPopDuration)
                    .From()
                    .SetEase(Ease::InOutQuad)
                    .SetLoops(kPanelPops)
                    .OnComplete([shown] {
                        if (GameObject* p = shown.get()) p->SetActive(false);
                    });
}

std::string UIManager::MoneyCounterText() const { return moneyText ? moneyText->text : std::string(); }

std::vector<std::string> UIManager::CounterTexts() const {
    std::vector<std::string> texts;
    for (const Ref<Text>& text : beverageCounterTexts) texts.push_back(text ? text->text : std::string());
    return texts;
}

void UIManager::Validate(const FieldReader& reader) const {
    if (!beverageCounterTexts.empty() && beverageCounterTexts.size() != kCounterCount)
        reader.Fail("beverageCounterTexts", "needs four texts: green, blue, red, record");
    if (!upgradeParents.empty() && upgradeParents.size() != 3)
        reader.Fail("upgradeParents", "needs three panels: Producer, Worker, DJ");
}

}  // namespace bassline
