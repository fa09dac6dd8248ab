#pragma once
// The heads-up display of every scene: the canvas of the scene's type (logo, loading with its
// progress bar, in game), the money counter and one counter per kind of carried item, the
// end-of-level buttons, the upgrade panels popped after a purchase, the settings panel (switches
// for music, sound effects and vibration, each kept as a preference, and the restart button) and
// the one target indicator.
#include <array>
#include <string>
#include <vector>

#include "engine/content/template.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "game/carry/order_type.h"
#include "game/growth/upgrade_type.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class AudioSource;
class Button;
class FieldReader;
class HintCard;
class RectTransform;
class TargetIndicator;
class Text;

class UIManager : public Behaviour {
public:
    static inline Ref<UIManager> instance;

    // Shows what gameplay tells the display (GameplayEvents) on the live instance; once per
    // process is enough, and calling it again changes nothing.
    static void ListenToGameplay();

    // Designer-set.
    Ref<Text> moneyText;
    std::vector<Ref<Text>> beverageCounterTexts;  // green, blue, red, record
    Ref<GameObject> gameCanvas;                   // root: the canvases below and the indicator's canvas
    Template targetIndicatorTemplate;
    Ref<Transform> targetTransform;  // the indicator's parent
    // Panels popped after an upgrade: one per upgrade type (Producer, Worker, DJ), and the player's.
    std::vector<Ref<GameObject>> upgradeParents;
    Ref<GameObject> playerUpgradeUI;
    Ref<GameObject> musicOpen;   // shown while music plays; pressing it mutes
    Ref<GameObject> musicClose;  // shown while muted; pressing it unmutes
    Ref<AudioSource> musicSource;
    // The other two switches of the settings tab, the same way round: "open" is shown while on.
    Ref<GameObject> soundOpen;
    Ref<GameObject> soundClose;
    Ref<GameObject> vibrationOpen;
    Ref<GameObject> vibrationClose;
    Ref<RectTransform> loadingBarFill;  // stretched from the left to the loading progress
    Ref<Text> loadingPercentText;
    Ref<Text> winCarryText;  // on the win card: what becomes of the money left
    std::string carryLine = "Your {0} cash goes with you to the next club";  // {0}: the money left

    // Run time.
    Ref<TargetIndicator> targetIndicator;

    // Found on creation by child position under gameCanvas.
    Ref<GameObject> logoCanvas, loadingCanvas, inGameCanvas, nonRestrictedInGameCanvas;
    Ref<GameObject> winGameBackground, loseGameBackfround, levelEndBackGround, storeBackground;
    Ref<GameObject> unlockedItemBackground, bannerBackground;
    Ref<Button> storeOpenButton, storeCloseButton, restartButton, skipLevelButton;
    Ref<GameObject> settingsTab;
    Ref<Button> settingsButton;
    Ref<GameObject> totalCoinParentObject;
    Ref<Text> totalCoinText;
    Ref<GameObject> restrictedInGameCanvas, preGameParent;
    Ref<Button> startButtonFullScreen, startButtonSmall;
    Ref<GameObject> preGameTutorialParent, inGameParent, inGameProgressPrent, healthBarParent;
    Ref<GameObject> endGameParent, winGameParent;
    Ref<Button> nexLevelButton;
    Ref<GameObject> loseGameParent;
    Ref<Button> loseLevelButton;
    Ref<GameObject> unlockedItemParent, storeParent, tutorialParent;
    Ref<Text> levelNumberText;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void SetMoneyText(int32_t _moneyAmount);
    void SetBeverageCounter(EOrderType orderType, int32_t _beverageAmount);
    void ResetAllBeverageCounters();
    static int GetConvertedBeverageType(EOrderType orderType);

    // Creates the one target indicator (replacing the reference to an earlier one).
    void AddTargetIndicator(GameObject* target);
    // Shows (true) or hides (false) the target indicator; the DJ booth calls it. The flag is kept
    // as well, so an indicator created later starts in the state last asked for.
    void EnableDisableNoMusic(bool enable);
    bool isNoMusicShown() const { return noMusicShown_; }
    bool isLevelEnded() const { return levelEnded_; }  // the level is won or lost: an end panel shows or comes
    // The guide's current mark (null for none): while there is one the indicator points at it
    // in place of the "no music" target, on screen only while the music is off.
    void PointIndicatorAt(GameObject* mark);
    // The guide's line on the hint card (the tutorial panel's), kept clear of the target's mark
    // and the place to stand; "" hides it. Hidden too while a panel covers the club.
    void ShowHint(const std::string& text, const Vector3& mark, const Vector3& stand);

    void CastUpgradeUI(EUpgradeType upgradeType);
    void CastPlayerUpgradeUI();

    void MusicOpen();   // mutes
    void MusicClose();  // unmutes
    void SoundOpen();   // sound effects off
    void SoundClose();  // sound effects on
    void VibrationOpen();   // vibration off
    void VibrationClose();  // vibration on

    // The end of a level: the win panel (its next-level button) or the lose panel.
    void OnLevelWon();
    void ShowWinPanel();
    void ShowLosePanel();

    template <class V>
    void Visit(V& v) {
        v("moneyText", moneyText);
        v("beverageCounterTexts", beverageCounterTexts);
        v("gameCanvas", gameCanvas);
        v("targetIndicatorTemplate", targetIndicatorTemplate);
        v("targetTransform", targetTransform);
        v("upgradeParents", upgradeParents);
        v("playerUpgradeUI", playerUpgradeUI);
        v("musicOpen", musicOpen);
        v("musicClose", musicClose);
        v("musicSource", musicSource);
        v("soundOpen", soundOpen);
        v("soundClose", soundClose);
        v("vibrationOpen", vibrationOpen);
        v("vibrationClose", vibrationClose);
        v("loadingBarFill", loadingBarFill);
        v("loadingPercentText", loadingPercentText);
        v("winCarryText", winCarryText);
        v("carryLine", carryLine);
        if constexpr (kWritesRunTimeFields<V>) {
            RunTimeField(v, "moneyCounterText", [this] { return MoneyCounterText(); });
            RunTimeField(v, "beverageCounterValues", [this] { return CounterTexts(); });
            v("noMusicShown", noMusicShown_);
            v("levelEnded", levelEnded_);
            v("targetIndicator", targetIndicator);
            v("logoCanvas", logoCanvas);
            v("loadingCanvas", loadingCanvas);
            v("inGameCanvas", inGameCanvas);
            v("nonRestrictedInGameCanvas", nonRestrictedInGameCanvas);
            v("winGameBackground", winGameBackground);
            v("loseGameBackfround", loseGameBackfround);
            v("levelEndBackGround", levelEndBackGround);
            v("storeBackground", storeBackground);
            v("unlockedItemBackground", unlockedItemBackground);
            v("bannerBackground", bannerBackground);
            v("storeOpenButton", storeOpenButton);
            v("storeCloseButton", storeCloseButton);
            v("restartButton", restartButton);
            v("skipLevelButton", skipLevelButton);
            v("settingsTab", settingsTab);
            v("settingsButton", settingsButton);
            v("totalCoinParentObject", totalCoinParentObject);
            v("totalCoinText", totalCoinText);
            v("restrictedInGameCanvas", restrictedInGameCanvas);
            v("preGameParent", preGameParent);
            v("startButtonFullScreen", startButtonFullScreen);
            v("startButtonSmall", startButtonSmall);
            v("preGameTutorialParent", preGameTutorialParent);
            v("inGameParent", inGameParent);
            v("inGameProgressPrent", inGameProgressPrent);
            v("healthBarParent", healthBarParent);
            v("endGameParent", endGameParent);
            v("winGameParent", winGameParent);
            v("nexLevelButton", nexLevelButton);
            v("loseGameParent", loseGameParent);
            v("loseLevelButton", loseLevelButton);
            v("unlockedItemParent", unlockedItemParent);
            v("storeParent", storeParent);
            v("tutorialParent", tutorialParent);
            v("levelNumberText", levelNumberText);
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    std::string MoneyCounterText() const;
    std::vector<std::string> CounterTexts() const;
    void PopPanel(GameObject* panel, Tween& pop);
    void FindReferences();
    void ShowCanvasesForScene();
    void WireButtons();
    void WireSwitch(GameObject* toggle, void (UIManager::*action)());
    void UpdateLoadingBar();
    void ShowEndPanel(GameObject* panel);
    void ShowCarriedMoney();
    void FitMoneyText();
    void ShowIndicator();

    Tween moneyPop_;
    Tween playerPanelPop_;
    std::array<Tween, 3> upgradePanelPops_;  // one per upgrade type: each panel hides on its own
    bool noMusicShown_ = false;
    Ref<GameObject> noMusicTarget_;  // the indicator's own target, over the DJ booth
    Ref<GameObject> guideMark_;
    Ref<HintCard> hintCard_;  // on the tutorial panel
    bool levelEnded_ = false;  // the level is over: an end panel shows or is on its way
    float moneyFontSize_ = 0;  // the money text's designer size, before any fitting
    bool started_ = false;
};

}  // namespace bassline
