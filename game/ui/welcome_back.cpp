#include "game/ui/welcome_back.h"

#include <cmath>

#include "engine/content/field_reader.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/growth/away_earnings.h"
#include "game/utility/manager_registration.h"

namespace bassline {

namespace {

Vector3 Centre(const RectTransform& rect) {
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so half their sum is the middle: (0, 0) and (4, 2)
    // give (2, 1).
    return (corners[0] + corners[2]) * 0.5f;
}

}  // namespace

void WelcomeBack::Awake() {
    RegisterKeepFirst(instance, this);
    if (panel) panel->SetActive(false);
    for (const Ref<RectTransform>& note : flyingNotes)
        if (note) note->gameObject()->SetActive(false);
}

void WelcomeBack::Start() {
    if (!collectButton) return;
    collectButton->onClick.RemoveAllListeners();
    collectButton->onClick.AddListener([this] { Collect(); });
}

// Whenever money is owed: at the start, and after a stretch left alone (again after a collect);
// a panel already up takes the new amount.
void WelcomeBack::Update() {
    const AwayEarnings* away = AwayEarnings::instance.get();
    if (!away || !away->checked() || away->owed <= 0) return;
    if (!shown_ || shownAmount_ != away->owed) Show(away->owed, away->awaySeconds());
}

std::string WelcomeBack::AwayText(double seconds) {
    // Whole minutes, rounded down: 5400 seconds give "1 h 30 min" and 7200 give "2 h". Days start
    // at 48 hours, so the plural always fits.
    const long long minutes = static_cast<long long>(std::floor(std::max(seconds, 0.0) / 60));
    if (minutes < 1) return "under a minute";
    if (minutes < 60) return std::to_string(minutes) + " min";
    if (minutes < 48 * 60) {
        const long long hours = minutes / 60, rest = minutes % 60;
        return std::to_string(hours) + " h" + (rest ? " " + std::to_string(rest) + " min" : "");
    }
    return std::to_string(minutes / (24 * 60)) + " days";
}

void WelcomeBack::Show(int32_t amount, double awaySeconds) {
    const bool popUp = !shown_;
    shown_ = true;
    shownAmount_ = amount;
    // Money left from a run that ended with this panel up may come with no time away of its own.
    if (timeText) timeText->text = awaySeconds > 0 ? "You were away " + AwayText(awaySeconds) : "Your club kept earning";
    if (amountText) amountText->text = std::to_string(amount);
    if (!panel || !popUp) return;
    panel->SetActive(true);
    Tween::Scale(panel->transform(), 0.6f, 0.35f).From().SetEase(Ease::OutBack).SetLink(panel.get());
}

int32_t WelcomeBack::Collect() {
    AwayEarnings* away = AwayEarnings::instance.get();
    if (!shown_ || !away) return 0;
    // Credited and written before the panel goes: once it is gone, the money is kept.
    const int32_t amount = away->Collect();
    if (amount <= 0) return 0;
    collected_ += amount;
    shown_ = false;
    if (panel) panel->SetActive(false);
    FlyNotes();
    return amount;
}

// The notes leave the card's note one after the other and land on the counter's, as money
// stacks fly to the player.
void WelcomeBack::FlyNotes() {
    if (!noteStart || !noteTarget) return;
    const Vector3 from = Centre(*noteStart);
    const Vector3 to = Centre(*noteTarget);
    float delay = 0;
    for (const Ref<RectTransform>& note : flyingNotes) {
        if (!note) continue;
        GameObject* object = note->gameObject();
        // Position and scale are reset because an earlier flight leaves a note at the target,
        // shrunk to 0.6.
        note->SetPosition(from);
        note->SetLocalScale(Vector3(1, 1, 1));
        object->SetActive(true);
        Tween::Move(note.get(), to, flightSeconds).SetDelay(delay).SetEase(Ease::InQuad).SetLink(object).OnComplete([object] {
            object->SetActive(false);
        });
        Tween::Scale(note.get(), 0.6f, flightSeconds).SetDelay(delay).SetLink(object);
        // Only existing notes add to the delay: with a stagger of 0.1 they start at 0, 0.1 and 0.2
        // seconds, without gaps.
        delay += flightStagger;
    }
}

void WelcomeBack::Validate(const FieldReader& reader) const {
    if (!std::isfinite(flightSeconds) || flightSeconds < 0) reader.Fail("flightSeconds", "must be a number of seconds, 0 or more");
    if (!std::isfinite(flightStagger) || flightStagger < 0) reader.Fail("flightStagger", "must be a number of seconds, 0 or more");
    // Without either the money waits for ever: no panel to show it, or no way to close it.
    if (!panel) reader.Fail("panel", "is required: the screen the money owed is shown on");
    if (!collectButton) reader.Fail("collectButton", "is required: the button that collects the money and closes the panel");
}

}  // namespace bassline
