/*
 * Drives the club's heads-up display: scene canvases, buttons, money and tray counters, the
 * indicator, upgrade panels and the end cards. Awake resolves the references from a table of child
 * positions, OnEnable subscribes to win and lose, and Start wires the buttons and applies the
 * stored switches, so each stage can use what the earlier one set. Gameplay reaches the display
 * through events whose listeners look up the current instance when they fire. The indicator is
 * settled in one place from shared state: the silent flag, the guide's mark and whether the level
 * has ended. Validate checks a canvas against the same table the lookup uses.
 */
#include "game/ui/ui_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/content/content.h"
#include "engine/content/field_reader.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/haptics.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/events/event_manager.h"
#include "game/events/gameplay_events.h"
#include "game/flow/preference_manager.h"
#include "game/flow/scene_system.h"
#include "game/economy/money_manager.h"
#include "game/ui/hint_card.h"
#include "game/ui/moments.h"
#include "game/ui/target_indicator.h"
#include "game/ui/welcome_back.h"
#include "game/utility/manager_registration.h"

namespace bassline {

// Subscribes the display to the gameplay events on behalf of a static owner rather than of one
// display object. The listeners hold no pointer to a display: each asks for `instance` when its
// event fires, so an event with no display present is dropped.
void UIManager::ListenToGameplay() {
    // Only the address matters: it is the key under which the listeners are added and removed, and
    // being static it is the same on every call.
    static const int owner = 0;
    // Clearing the owner's old listeners first lets this be called again without doubling them.
    // Doubling would matter most for the tray, where one change of +1 would then be added to the
    // counter twice.
    GameplayEvents::OnMoneyChanged.RemoveAll(&owner);
    GameplayEvents::OnTrayCountChanged.RemoveAll(&owner);
    GameplayEvents::OnTrayEmptied.RemoveAll(&owner);
    GameplayEvents::OnNoMusicChanged.RemoveAll(&owner);
    GameplayEvents::OnUpgradeBought.RemoveAll(&owner);
    GameplayEvents::OnMoneyChanged.Add(&owner, [](int32_t money) {
        if (UIManager* ui = instance.get()) ui->SetMoneyText(money);
    });
    GameplayEvents::OnTrayCountChanged.Add(&owner, [](EOrderType kind, int32_t change) {
        if (UIManager* ui = instance.get()) ui->SetBeverageCounter(kind, change);
    });
    GameplayEvents::OnTrayEmptied.Add(&owner, [] {
        if (UIManager* ui = instance.get()) ui->ResetAllBeverageCounters();
    });
    GameplayEvents::OnNoMusicChanged.Add(&owner, [](bool noMusic) {
        if (UIManager* ui = instance.get()) ui->EnableDisableNoMusic(noMusic);
    });
    // A purchase for the player ignores `type` and pops the player's own panel; otherwise the type
    // picks the panel.
    GameplayEvents::OnUpgradeBought.Add(&owner, [](EUpgradeType type, bool isPlayer) {
        UIManager* ui = instance.get();
        if (!ui) return;
        if (isPlayer) ui->CastPlayerUpgradeUI();
        else ui->CastUpgradeUI(type);
    });
}
namespace {

// Pops run from this scale back to the resting one, so the element jumps larger and then settles.
constexpr float kPopScale = 1.1f;
constexpr float kPopDuration = 0.25f;
// One counter for each index GetConvertedBeverageType can return, 0 to 3.
constexpr int kCounterCount = 4;
constexpr float kPanelPopScale = 1.1f;
constexpr float kPanelPopDuration = 0.8f;
constexpr int kPanelPops = 3;

// The count a counter shows; a text that is no integer counts as 0.
int64_t ShownCount(const Text& text) {
    // The whole text must parse: "12" gives 12, while "12a", an empty text or a number too large
    // for 64 bits gives 0.
    int64_t value = 0;
    const char* begin = text.text.data();
    const char* end = begin + text.text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

// Switches the text's parent, so whatever else sits under that parent appears and disappears with
// the number. A text without a parent is left as it is.
void ShowCounter(Text& text, bool visible) {
    if (Transform* parent = text.transform()->parent()) parent->gameObject()->SetActive(visible);
}

// A reference the display finds by child position under `gameCanvas`: the field, the object
// the canvas holds there, and the component it must carry (none for a plain object).
struct CanvasPosition {
    // The member's name, used only in Validate's messages.
    const char* field;
    // The lookup goes by position alone; this name is compared only in Validate, which is how a
    // shifted child is noticed.
    const char* name;
    std::vector<int> path;
    // The three builders below each set one of these member pointers and leave the other two null.
    // FindReferences assigns through the one that is set, and Validate derives the required
    // component from it.
    Ref<GameObject> UIManager::*object = nullptr;
    Ref<Button> UIManager::*button = nullptr;
    Ref<Text> UIManager::*text = nullptr;
};

CanvasPosition Object(const char* field, const char* name, std::vector<int> path, Ref<GameObject> UIManager::*member) {
    return {field, name, std::move(path), member, nullptr, nullptr};
}
CanvasPosition ButtonAt(const char* field, const char* name, std::vector<int> path, Ref<Button> UIManager::*member) {
    return {field, name, std::move(path), nullptr, member, nullptr};
}
CanvasPosition TextAt(const char* field, const char* name, std::vector<int> path, Ref<Text> UIManager::*member) {
    return {field, name, std::move(path), nullptr, nullptr, member};
}

// The canvas's shape, in one table: finding the references and checking the content both read it.
const std::vector<CanvasPosition>& CanvasPositions() {
    using U = UIManager;
    // Each number is a child index, counted from 0, one level further down from `gameCanvas`. {2,
    // 0, 1, 0} goes to InGameCanvas, its child NonRestrictedInGameCanvas, that object's second
    // child, and there the first child, StoreOpenButton. Inserting or reordering a child in the
    // canvas shifts its later siblings, so their rows, and those of everything below them, must
    // change too.
    static const std::vector<CanvasPosition> positions = {
        Object("logoCanvas", "LogoCanvas", {0}, &U::logoCanvas),
        Object("loadingCanvas", "LoadingCanvas", {1}, &U::loadingCanvas),
        Object("inGameCanvas", "InGameCanvas", {2}, &U::inGameCanvas),
        Object("nonRestrictedInGameCanvas", "NonRestrictedInGameCanvas", {2, 0}, &U::nonRestrictedInGameCanvas),
        Object("winGameBackground", "WinGameBackground", {2, 0, 0, 0}, &U::winGameBackground),
        Object("loseGameBackfround", "LoseGameBackground", {2, 0, 0, 1}, &U::loseGameBackfround),
        Object("levelEndBackGround", "LevelEndBackground", {2, 0, 0, 2}, &U::levelEndBackGround),
        Object("storeBackground", "StoreBackground", {2, 0, 0, 3}, &U::storeBackground),
        Object("unlockedItemBackground", "UnlockedItemBackground", {2, 0, 0, 4}, &U::unlockedItemBackground),
        Object("bannerBackground", "BannerBackground", {2, 0, 0, 5}, &U::bannerBackground),
        ButtonAt("storeOpenButton", "StoreOpenButton", {2, 0, 1, 0}, &U::storeOpenButton),
        ButtonAt("storeCloseButton", "StoreCloseButton", {2, 0, 1, 1}, &U::storeCloseButton),
        ButtonAt("skipLevelButton", "SkipLevelButton", {2, 0, 1, 2}, &U::skipLevelButton),
        Object("settingsTab", "SettingsTab", {2, 0, 1, 3}, &U::settingsTab),
        ButtonAt("settingsButton", "SettingsButton", {2, 0, 1, 3, 1}, &U::settingsButton),
        // In the settings panel, below the switches, where a player looks for it: the panel's
        // fifth child (after the three rows and a divider) holds it.
        ButtonAt("restartButton", "RestartButton", {2, 0, 1, 3, 0, 4, 0}, &U::restartButton),
        Object("totalCoinParentObject", "TotalCoin", {2, 0, 2}, &U::totalCoinParentObject),
        TextAt("totalCoinText", "TotalCoinText", {2, 0, 2, 1}, &U::totalCoinText),
        Object("restrictedInGameCanvas", "RestrictedInGameCanvas", {2, 1}, &U::restrictedInGameCanvas),
        Object("preGameParent", "PreGame", {2, 1, 0}, &U::preGameParent),
        ButtonAt("startButtonFullScreen", "StartButtonFullScreen", {2, 1, 0, 0}, &U::startButtonFullScreen),
        ButtonAt("startButtonSmall", "StartButtonSmall", {2, 1, 0, 1}, &U::startButtonSmall),
        Object("preGameTutorialParent", "PreGameTutorial", {2, 1, 0, 2}, &U::preGameTutorialParent),
        Object("inGameParent", "InGame", {2, 1, 1}, &U::inGameParent),
        Object("inGameProgressPrent", "Progress", {2, 1, 1, 0}, &U::inGameProgressPrent),
        Object("healthBarParent", "HealthBar", {2, 1, 1, 1}, &U::healthBarParent),
        Object("endGameParent", "EndGame", {2, 1, 2}, &U::endGameParent),
        Object("winGameParent", "WinGame", {2, 1, 2, 0}, &U::winGameParent),
        ButtonAt("nexLevelButton", "NextLevelButton", {2, 1, 2, 0, 0}, &U::nexLevelButton),
        Object("loseGameParent", "LoseGame", {2, 1, 2, 1}, &U::loseGameParent),
        ButtonAt("loseLevelButton", "LoseLevelButton", {2, 1, 2, 1, 0}, &U::loseLevelButton),
        Object("unlockedItemParent", "UnlockedItem", {2, 1, 2, 2, 0}, &U::unlockedItemParent),
        Object("storeParent", "Store", {2, 1, 3}, &U::storeParent),
        Object("tutorialParent", "Tutorial", {2, 1, 4}, &U::tutorialParent),
        TextAt("levelNumberText", "LevelNumberText", {2, 1, 5, 0, 1}, &U::levelNumberText),
    };
    return positions;
}

// "[2][0][1]": a path of child positions as the display's table writes it.
std::string PositionText(const std::vector<int>& path, size_t length) {
    // `length` may be shorter than the path, to name an ancestor: {2, 0, 1, 3} with length 2 gives
    // "[2][0]".
    std::string text;
    for (size_t i = 0; i < length; ++i) text += "[" + std::to_string(path[i]) + "]";
    return text;
}

// The object at a path of child positions below the root; null when the scene has another
// shape. `reached` is how many steps of the path were found.
GameObject* At(GameObject* root, const std::vector<int>& path, size_t* reached = nullptr) {
    // The root must not be null. An empty path returns the root itself, which Validate relies on
    // when not even the first step was found.
    Transform* at = root->transform();
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] >= at->childCount()) {
            // The steps before `i` succeeded, so `i` is their count. For {2, 5}, where child 2
            // exists but has only three children, it is 1.
            if (reached) *reached = i;
            return nullptr;
        }
        at = at->GetChild(path[i]);
    }
    if (reached) *reached = path.size();
    return at->gameObject();
}

}  // namespace

void UIManager::Awake() {
    // A false result ends Awake here: this object then looks up no references and leaves the
    // haptics setting alone.
    if (!RegisterKeepFirstDestroy(instance, this)) return;
    // The panels are found before the display listens for the end of the level (OnEnable): a
    // restored, fully bought club is won on the first frame of its win checker, which may come
    // before the display's own first frame.
    FindReferences();
    // Before any first frame: the DJ booth's silent start pulses on its own first frame.
    Haptics::SetEnabled(PreferenceManager::GetVibrationStatus());
}

void UIManager::OnEnable() {
    // OnDisable removes exactly these pairs of object and method, so a disabled display does not
    // react to the end of a level. The two lists must be kept in step.
    EventManager::OnWin.Add(this, &UIManager::OnLevelWon);
    EventManager::OnLose.Add(this, &UIManager::ShowLosePanel);
}

void UIManager::OnDisable() {
    EventManager::OnWin.Remove(this, &UIManager::OnLevelWon);
    EventManager::OnLose.Remove(this, &UIManager::ShowLosePanel);
}

// Canvases and buttons are set up for any scene; the level number and the switches are applied
// only in the game scene.
void UIManager::Start() {
    ShowCanvasesForScene();
    WireButtons();
    const SceneSystem* flow = SceneSystem::instance.get();
    if (flow && flow->sceneType == SceneTypes::Game) {
        // The display and the sources match the stored switches from the first frame.
        const PreferenceManager* preferences = PreferenceManager::instance.get();
        if (Text* level = levelNumberText.get(); level && preferences)
            level->text = std::to_string(preferences->CurrentLevel());
        // The Close actions turn a channel on and the Open actions turn it off, so a stored "on"
        // calls Close. Without a preference manager music counts as on. Going through the actions
        // sets the bus and the toggles together, and writes the same status back.
        if (!preferences || preferences->GetMusicStatus())
            MusicClose();
        else
            MusicOpen();
        if (PreferenceManager::GetSoundStatus())
            SoundClose();
        else
            SoundOpen();
        if (PreferenceManager::GetVibrationStatus())
            VibrationClose();
        else
            VibrationOpen();
    }
    // Must be set before the call below, since UpdateLoadingBar returns at once while it is false.
    started_ = true;
    UpdateLoadingBar();
}

void UIManager::Update() {
    // The position is refreshed only while the indicator is really visible; ShowIndicator decides
    // whether it is.
    if (TargetIndicator* indicator = targetIndicator.get(); indicator && indicator->gameObject()->activeInHierarchy())
        indicator->SetIndicatorPosition();
    // Money still landing while the card shows is carried too.
    if (const GameObject* won = winGameParent.get(); won && won->activeInHierarchy()) ShowCarriedMoney();
    UpdateLoadingBar();
}

void UIManager::FindReferences() {
    // Without a canvas the fields keep whatever they held. With one, each field in the table is
    // overwritten, and a position or component that is not found sets it to null, so users of
    // these fields test for null.
    GameObject* root = gameCanvas.get();
    if (!root) return;
    for (const CanvasPosition& position : CanvasPositions()) {
        GameObject* object = At(root, position.path);
        if (position.object) this->*position.object = object;
        if (position.button) this->*position.button = object ? object->GetComponent<Button>() : nullptr;
        if (position.text) this->*position.text = object ? object->GetComponent<Text>() : nullptr;
    }
    // Comes after the loop because `tutorialParent` is itself one of the references found there.
    hintCard_ = tutorialParent ? tutorialParent->GetComponent<HintCard>() : nullptr;
}

void UIManager::ShowCanvasesForScene() {
    const SceneSystem* flow = SceneSystem::instance.get();
    const SceneTypes type = flow ? flow->sceneType : SceneTypes::None;
    // With no scene system, or a scene of type None, the canvases stay as they were authored. For
    // the Logo, Loading and Game types one canvas is switched on and the other two off.
    if (type == SceneTypes::None) return;
    if (logoCanvas) logoCanvas->SetActive(type == SceneTypes::Logo);
    if (loadingCanvas) loadingCanvas->SetActive(type == SceneTypes::Loading);
    if (inGameCanvas) inGameCanvas->SetActive(type == SceneTypes::Game);
}

void UIManager::WireButtons() {
    if (Button* next = nexLevelButton.get()) {
        // Clearing first keeps a second wiring from running the action twice per press. It also
        // drops listeners added elsewhere, so other code must add its own after this.
        next->onClick.RemoveAllListeners();
        next->onClick.AddListener([] {
            if (PreferenceManager* preferences = PreferenceManager::instance.get()) {
                const int level = PreferenceManager::NextLevel(preferences->CurrentLevel());
                // The money left goes with the player, set aside before the level moves on.
                if (MoneyManager* money = MoneyManager::instance.get()) money->CarryTo(level);
                preferences->SetCurrentLevel(level);
            }
            // Raised even without a preference manager, in which case the scene ends with the
            // level unchanged.
            EventManager::SceneEndEvent();
        });
    }
    if (Button* restart = restartButton.get()) {
        restart->onClick.RemoveAllListeners();
        restart->onClick.AddListener([] {
            if (SceneSystem* flow = SceneSystem::instance.get()) flow->RestartGame();
        });
    }
    if (Button* lose = loseLevelButton.get()) {
        lose->onClick.RemoveAllListeners();
        // Ends the scene without touching the stored level, unlike the next-level button, so the
        // level number stays the same after a loss.
        lose->onClick.AddListener([] { EventManager::SceneEndEvent(); });
    }
    // Each switch is a pair of objects of which one is shown at a time. The object named Open is
    // the one shown while the channel is on, so pressing it turns the channel off and brings up
    // its Close partner.
    WireSwitch(musicOpen.get(), &UIManager::MusicOpen);
    WireSwitch(musicClose.get(), &UIManager::MusicClose);
    WireSwitch(soundOpen.get(), &UIManager::SoundOpen);
    WireSwitch(soundClose.get(), &UIManager::SoundClose);
    WireSwitch(vibrationOpen.get(), &UIManager::VibrationOpen);
    WireSwitch(vibrationClose.get(), &UIManager::VibrationClose);
    if (Button* settings = settingsButton.get()) {
        // The gear opens and closes the panel of switches beside it.
        settings->onClick.RemoveAllListeners();
        // Captured by value as a Ref, so the listener looks the tab up at each press and does
        // nothing if it is gone.
        Ref<GameObject> tab(settingsTab);
        settings->onClick.AddListener([tab] {
            GameObject* t = tab.get();
            // The panel is the tab's first child; ShowHint reads the same child to tell whether
            // the settings are open, so the two must agree on its position.
            if (!t || t->transform()->childCount() == 0) return;
            GameObject* panel = t->transform()->GetChild(0)->gameObject();
            panel->SetActive(!panel->activeSelf());
        });
    }
}

// Binds one toggle's button to a member function of this display. A missing toggle or one without
// a Button is skipped, so a scene may leave switches out.
void UIManager::WireSwitch(GameObject* toggle, void (UIManager::*action)()) {
    if (!toggle) return;
    Button* button = toggle->GetComponent<Button>();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    // The listener can outlive the display, so it holds a Ref and checks it on each press instead
    // of capturing `this`.
    Ref<UIManager> self(this);
    button->onClick.AddListener([self, action] {
        if (UIManager* ui = self.get()) (ui->*action)();
    });
}

void UIManager::UpdateLoadingBar() {
    const SceneSystem* flow = SceneSystem::instance.get();
    // Runs every frame from Update but acts only in the loading scene, after Start.
    if (!started_ || !flow || flow->sceneType != SceneTypes::Loading) return;
    const float progress = std::clamp(flow->loadingProgress, 0.0f, 1.0f);
    if (RectTransform* fill = loadingBarFill.get()) {
        // The bar fills by moving the right anchor: progress 0.25 puts it at a quarter of the
        // parent's width. The vertical anchor is kept, and an unchanged value is not set again.
        const Vector2 max = fill->anchorMax();
        if (max.x != progress) fill->SetAnchorMax(Vector2(progress, max.y));
    }
    // Rounded to the nearest whole percent, so 0.456 shows as "46%".
    if (Text* percent = loadingPercentText.get())
        percent->text = std::to_string(static_cast<int>(std::lround(progress * 100.0f))) + "%";
}

// Creates the indicator from its template and makes it the one the display controls. The target is
// remembered as the "no music" target, to fall back on whenever the guide has no mark.
void UIManager::AddTargetIndicator(GameObject* target) {
    if (!targetIndicatorTemplate) return;
    GameObject* created = Instantiate(targetIndicatorTemplate, targetTransform.get());
    if (!created) return;
    TargetIndicator* indicator = created->GetComponent<TargetIndicator>();
    if (!indicator) {
        Debug::LogWarning("The target indicator template has no TargetIndicator; no indicator is shown");
        return;
    }
    Canvas* canvas = gameCanvas ? gameCanvas->GetComponent<Canvas>() : nullptr;
    indicator->InitialiseTargetIndicator(target, Camera::main(), canvas);
    targetIndicator = indicator;
    noMusicTarget_ = target;
    // Applies state that arrived before the indicator existed: a silent club or a guide's mark set
    // earlier takes effect now.
    ShowIndicator();
}

void UIManager::EnableDisableNoMusic(bool enable) {
    // Stored before the indicator is touched, so the flag is kept even when no indicator has been
    // created yet.
    noMusicShown_ = enable;
    ShowIndicator();
}

void UIManager::PointIndicatorAt(GameObject* mark) {
    // An unchanged mark costs only this comparison, so the guide may call repeatedly. Null clears
    // the mark and gives the indicator back to the "no music" target.
    if (guideMark_.get() == mark) return;
    guideMark_ = mark;
    ShowIndicator();
}

// The guide's mark, when there is one, takes the indicator over from the "no music" target.
void UIManager::ShowIndicator() {
    TargetIndicator* indicator = targetIndicator.get();
    if (!indicator) return;
    // The mark and the silent flag combine as follows. Mark with music playing: shown, aimed at
    // the mark, `showsInScreen` false. Mark while silent: aimed at the mark, `showsInScreen` true.
    // No mark while silent: aimed at the "no music" target, `showsInScreen` true. Neither: hidden.
    GameObject* mark = guideMark_.get();
    indicator->target = mark ? mark : noMusicTarget_.get();
    // A guided mark has its own arrow in the club; the "no music" face still shows while silent.
    indicator->showsInScreen = !mark || noMusicShown_;
    // Once an end panel covers the club the indicator stays hidden (it would draw over the panel).
    indicator->gameObject()->SetActive((noMusicShown_ || mark) && !levelEnded_);
}

void UIManager::ShowHint(const std::string& text, const Vector3& mark, const Vector3& stand) {
    HintCard* card = hintCard_.get();
    if (!card) return;
    const GameObject* tab = settingsTab.get();
    // Tests the panel's own flag, the one the gear button flips, not whether the tab itself is
    // active.
    const bool settingsOpen = tab && tab->transform()->childCount() > 0 && tab->transform()->GetChild(0)->gameObject()->activeSelf();
    const WelcomeBack* welcome = WelcomeBack::instance.get();
    // An ended level, the open settings panel or the welcome-back display each suppress the hint.
    // The card is still called then, with a blank text in place of the hint.
    const bool covered = levelEnded_ || settingsOpen || (welcome && welcome->isShown());
    card->Show(covered ? std::string() : text, {mark, stand});
}

// The press on the toggle shown while music is on: it mutes the music. Both the music source and
// the whole music bus are muted, and MusicClose undoes both.
void UIManager::MusicOpen() {
    if (AudioSource* source = musicSource.get()) source->mute = true;
    SetBusMuted(AudioBus::Music, true);
    if (musicClose) musicClose->SetActive(true);
    if (musicOpen) musicOpen->SetActive(false);
    // Stored through the manager's instance, unlike sound and vibration, which use static setters.
    // Without a manager the mute still takes effect but is not stored.
    if (PreferenceManager* preferences = PreferenceManager::instance.get()) preferences->SetMusicStatus(0);
}

// The reverse of MusicOpen: unmutes source and bus, swaps the toggles back and stores 1. Start
// also calls it to apply a stored "on".
void UIManager::MusicClose() {
    if (AudioSource* source = musicSource.get()) source->mute = false;
    SetBusMuted(AudioBus::Music, false);
    if (musicClose) musicClose->SetActive(false);
    if (musicOpen) musicOpen->SetActive(true);
    if (PreferenceManager* preferences = PreferenceManager::instance.get()) preferences->SetMusicStatus(1);
}

// Mutes the effects bus and stores 0; like the music pair, the name refers to the toggle pressed,
// not to the result.
void UIManager::SoundOpen() {
    SetBusMuted(AudioBus::Effects, true);
    if (soundClose) soundClose->SetActive(true);
    if (soundOpen) soundOpen->SetActive(false);
    PreferenceManager::SetSoundStatus(0);
}

void UIManager::SoundClose() {
    SetBusMuted(AudioBus::Effects, false);
    if (soundClose) soundClose->SetActive(false);
    if (soundOpen) soundOpen->SetActive(true);
    PreferenceManager::SetSoundStatus(1);
}

// Turns haptics off and stores 0, so Awake of a later display starts with them off as well.
void UIManager::VibrationOpen() {
    Haptics::SetEnabled(false);
    if (vibrationClose) vibrationClose->SetActive(true);
    if (vibrationOpen) vibrationOpen->SetActive(false);
    PreferenceManager::SetVibrationStatus(0);
}

void UIManager::VibrationClose() {
    Haptics::SetEnabled(true);
    if (vibrationClose) vibrationClose->SetActive(false);
    if (vibrationOpen) vibrationOpen->SetActive(true);
    PreferenceManager::SetVibrationStatus(1);
}

// The level is over at once (the guide and the indicator stop); the club's moments show the
// purchase that won it before the card, when there is one.
void UIManager::OnLevelWon() {
    // Set before ShowIndicator, which reads it to hide the indicator. ShowHint reads it too, so
    // hints are blanked even while the win moment still plays and no card is up.
    levelEnded_ = true;
    ShowIndicator();
    const Ref<UIManager> self(this);
    // When PlayWin returns true the card is left to the callback, and returning here avoids
    // showing it twice. With no moments object, or a false result, the card comes up at once.
    if (Moments* moments = Moments::instance.get())
        if (moments->PlayWin([self] {
                if (UIManager* display = self.get()) display->ShowWinPanel();
            }))
            return;
    ShowWinPanel();
}

void UIManager::ShowWinPanel() {
    if (winGameBackground) winGameBackground->SetActive(true);
    // Filled in before the panel appears, so its first frame has the right amount; Update then
    // refreshes it while the card is active.
    ShowCarriedMoney();
    ShowEndPanel(winGameParent.get());
}

// The win card says what the money left does: it goes on to the next club.
void UIManager::ShowCarriedMoney() {
    Text* line = winCarryText.get();
    if (!line) return;
    const MoneyManager* money = MoneyManager::instance.get();
    const int32_t left = money ? money->MoneyAmount() : 0;
    // With nothing left to carry the whole line is hidden, rather than announcing 0.
    line->gameObject()->SetActive(left > 0);
    // Works on a copy, so the "{0}" in `carryLine` survives for the next refresh. The first "{0}"
    // is replaced, 3 being its length: with 250 left it becomes "250". A line without the mark is
    // shown unchanged.
    std::string text = carryLine;
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(left));
    line->text = text;
}

// A loss goes straight to its card, with no moment played first and no line about carried money.
void UIManager::ShowLosePanel() {
    if (loseGameBackfround) loseGameBackfround->SetActive(true);
    ShowEndPanel(loseGameParent.get());
}

// Shows an end panel with its button, popping in.
void UIManager::ShowEndPanel(GameObject* panel) {
    if (!panel) return;
    // A win has set this already; for a loss this is where the level is marked as ended.
    levelEnded_ = true;
    ShowIndicator();
    if (endGameParent) endGameParent->SetActive(true);
    panel->SetActive(true);
    // Activating the panel does not activate children that were switched off themselves, so each
    // direct child is switched on too, the button included.
    for (Transform* child : panel->transform()->children()) child->gameObject()->SetActive(true);
    // Grows from 0.6 to the panel's resting scale, and the link ties the tween to the panel's
    // lifetime.
    Tween::Scale(panel->transform(), 0.6f, 0.35f).From().SetEase(Ease::OutBack).SetLink(panel);
}

void UIManager::SetMoneyText(int32_t _moneyAmount) {
    if (!moneyText) return;
    moneyText->text = std::to_string(_moneyAmount);
    FitMoneyText();
    // The pulse is on the text's parent, so the whole pill moves and the text's own font fitting
    // is not disturbed.
    Transform* pulsing = moneyText->transform()->parent();
    // The new amount is already shown by now; only the pulse is skipped. Starting another one
    // midway would take the enlarged scale as the size to settle at, and rapid income would leave
    // the pill swollen.
    if (!pulsing || moneyPop_.IsPlaying()) return;
    moneyPop_ = Tween::Scale(pulsing, kPopScale, kPopDuration).From();
}

// Applies a change to a counter, not a new total. The shown text is itself the stored count, so
// anything that rewrites it changes what the next call adds to.
void UIManager::SetBeverageCounter(EOrderType orderType, int32_t _beverageAmount) {
    const int index = GetConvertedBeverageType(orderType);
    // Kinds without a counter convert to -1 and are ignored; the upper bound covers a display with
    // no counter texts.
    if (index < 0 || index >= static_cast<int>(beverageCounterTexts.size())) return;
    Text* text = beverageCounterTexts[static_cast<size_t>(index)].get();
    if (!text) return;
    // Summed in 64 bits so the addition cannot overflow for a count within the 32-bit range. A
    // shown "2" with a change of -3 gives -1, which becomes "0" with the counter hidden.
    const int64_t sum = ShownCount(*text) + _beverageAmount;
    if (sum < 1) {
        text->text = "0";
        ShowCounter(*text, false);
        return;
    }
    // Capped at the largest 32-bit value, 2147483647, so the count sticks there instead of growing
    // past it.
    text->text = std::to_string(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
    ShowCounter(*text, true);
}

// A balance too wide for the pill shrinks its text to fit rather than running out of it.
void UIManager::FitMoneyText() {
    Text* text = moneyText.get();
    const auto* box = text ? dynamic_cast<const RectTransform*>(text->transform()) : nullptr;
    if (!box) return;
    // The authored size is remembered on the first call, before any shrinking, as the basis for
    // every later fit.
    if (moneyFontSize_ <= 0) moneyFontSize_ = text->fontSize;
    // Back to full size before measuring; otherwise a balance that has become shorter again would
    // keep its shrunken text.
    text->fontSize = moneyFontSize_;
    const float wide = text->Layout().width;
    const float room = box->rect().width;
    // Scales by the ratio of room to width: size 40 with a text 125 wide in a box of 100 gives 32.
    // The test for a positive width also keeps the division valid.
    if (wide > room && wide > 0) text->fontSize = moneyFontSize_ * room / wide;
}

// The texts must go back to "0", not merely be hidden, because the next change is added to the
// number they hold.
void UIManager::ResetAllBeverageCounters() {
    for (const Ref<Text>& text : beverageCounterTexts) {
        if (!text) continue;
        text->text = "0";
        ShowCounter(*text, false);
    }
}

int UIManager::GetConvertedBeverageType(EOrderType orderType) {
    // Indexed by the enum's value minus 1: 4 goes to counter 0, 6 to 1, 2 to 2 and 1 to 3,
    // matching the order green, blue, red, record that Validate names. Values 3 and 5 have no
    // counter.
    static constexpr int kIndexByValue[] = {3, 2, -1, 0, -1, 1};
    const auto value = static_cast<int32_t>(orderType);
    return value >= 1 && value <= 6 ? kIndexByValue[value - 1] : -1;
}

void UIManager::CastUpgradeUI(EUpgradeType upgradeType) {
    // A negative value turns into a huge one in this cast, so the two upper bounds reject it as
    // well. Panel and tween share the index, which gives each panel its own pulse.
    const auto index = static_cast<size_t>(upgradeType);
    if (index < upgradeParents.size() && index < upgradePanelPops_.size())
        PopPanel(upgradeParents[index].get(), upgradePanelPops_[index]);
}

void UIManager::CastPlayerUpgradeUI() { PopPanel(playerUpgradeUI.get(), playerPanelPop_); }

// Shows the panel, pulses it three times and hides it. Each panel has its own pulse, so two
// panels popped together each hide when their own pulse ends; a panel popped again restarts.
void UIManager::PopPanel(GameObject* panel, Tween& pop) {
    if (!panel) return;
    if (pop.IsPlaying()) {
        pop.Kill();
        // A killed pulse leaves the panel at an in-between scale. Without this reset the new pulse
        // would settle at that scale, and repeated pops would enlarge the panel.
        panel->transform()->SetLocalScale(Vector3(1, 1, 1));
    }
    panel->SetActive(true);
    // The completion handler may run after the panel is gone, so it holds a Ref and checks it.
    Ref<GameObject> shown(panel);
    pop = Tween::Scale(panel->transform(), kPanelPopScale, kPanelPopDuration)
              .From()
              .SetEase(Ease::InOutQuad)
              .SetLoops(kPanelPops)
              .SetLink(panel)
              .OnComplete([shown] {
                  if (GameObject* p = shown.get()) p->SetActive(false);
              });
}

std::string UIManager::MoneyCounterText() const { return moneyText ? moneyText->text : std::string(); }

std::vector<std::string> UIManager::CounterTexts() const {
    std::vector<std::string> texts;
    // A missing text adds an empty string instead of being skipped, so positions in the result
    // still match the counter indices.
    for (const Ref<Text>& text : beverageCounterTexts) texts.push_back(text ? text->text : std::string());
    return texts;
}

void UIManager::Validate(const FieldReader& reader) const {
    // Every reference found by position must find what it expects: a canvas of another shape
    // would leave a panel unreachable, its button unwired, for good.
    if (GameObject* root = gameCanvas.get()) {
        for (const CanvasPosition& position : CanvasPositions()) {
            // Plain objects have no required component, so their message leaves that part out.
            const char* kind = position.button ? "Button" : position.text ? "Text" : nullptr;
            const std::string expected = "'" + std::string(position.name) + "'" + (kind ? std::string(" with a ") + kind : "");
            const std::string where = "the canvas's child " + PositionText(position.path, position.path.size()) + " (" +
                                      position.field + ") should be " + expected;
            size_t reached = 0;
            GameObject* object = At(root, position.path, &reached);
            if (!object) {
                // Walks the part of the path that was found, to report the deepest existing
                // ancestor. For {2, 1, 4} with two steps found, the message names "[2][1]" and how
                // many children it has.
                Transform* parent = At(root, std::vector<int>(position.path.begin(), position.path.begin() + static_cast<long>(reached)))->transform();
                reader.Fail("gameCanvas", where + "; found nothing there: " +
                                              (reached ? PositionText(position.path, reached) : std::string("the canvas")) + " has " +
                                              std::to_string(parent->childCount()) + " children");
            }
            // Something exists at the position but under another name, as happens when a sibling
            // was inserted before it.
            if (object->name != position.name) reader.Fail("gameCanvas", where + "; found '" + object->name + "'");
            const bool hasKind = position.button ? object->GetComponent<Button>() != nullptr
                                 : position.text ? object->GetComponent<Text>() != nullptr
                                                 : true;
            if (!hasKind) reader.Fail("gameCanvas", where + "; found '" + object->name + "' without one");
        }
    }
    // An empty list is accepted, for a display without counters; a partly filled one is not, since
    // the conversion table can return any index up to 3.
    if (!beverageCounterTexts.empty() && beverageCounterTexts.size() != kCounterCount)
        reader.Fail("beverageCounterTexts", "needs four texts: green, blue, red, record");
    // CastUpgradeUI uses the upgrade type's value as the index into this list, so the order counts
    // as well as the size; only the size is checked here.
    if (!upgradeParents.empty() && upgradeParents.size() != 3)
        reader.Fail("upgradeParents", "needs three panels: Producer, Worker, DJ");
}

}  // namespace bassline
