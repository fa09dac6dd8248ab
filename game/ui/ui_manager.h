#pragma once
// The heads-up display: the money counter and one counter per kind of carried item.
#include <array>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/tween/tween.h"
#include "game/frame/enums.h"
#include "game/frame/run_time_fields.h"

namespace bassline {

class FieldReader;
class Text;

class UIManager : public Behaviour {
public:
    static inline Ref<UIManager> instance;

    Ref<Text> moneyText;
    std::vector<Ref<Text>> beverageCounterTexts;  // green, blue, red, record
    // Panels popped after an upgrade: one per upgrade type (Producer, Worker, DJ), and the player's.
    std::vector<Ref<GameObject>> upgradeParents;
    Ref<GameObject> playerUpgradeUI;

    void Awake() override;

    void SetMoneyText(int32_t _moneyAmount);
    void SetBeverageCounter(EOrderType orderType, int32_t _beverageAmount);
    void ResetAllBeverageCounters();
    static int GetConvertedBeverageType(EOrderType orderType);
    // Shows (true) or hides (false) the no-music target indicator; the DJ booth calls it.
    // Until the display has its indicator, only the shown flag is kept (the state dump reads it).
    void EnableDisableNoMusic(bool enable) { noMusicShown_ = enable; }
    bool isNoMusicShown() const { return noMusicShown_; }

    void CastUpgradeUI(EUpgradeType upgradeType);
    void CastPlayerUpgradeUI();

    template <class V>
    void Visit(V& v) {
        v("moneyText", moneyText);
        v("beverageCounterTexts", beverageCounterTexts);
        v("upgradeParents", upgradeParents);
        v("playerUpgradeUI", playerUpgradeUI);
        if constexpr (kWritesRunTimeFields<V>) {
            std::string money = MoneyCounterText();
            std::vector<std::string> counters = CounterTexts();
            v("moneyCounterText", money);
            v("beverageCounterValues", counters);
            v("noMusicShown", noMusicShown_);
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    std::string MoneyCounterText() const;
    std::vector<std::string> CounterTexts() const;
    void PopPanel(GameObject* panel);

    Tween moneyPop_;
    Tween panelPop_;
    Ref<GameObject> poppedPanel_;
    bool noMusicShown_ = false;
};

}  // namespace bassline
