#include "game/growth/away_earnings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/field_reader.h"
#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/store/kept_fields_store.h"
#include "engine/platform/wall_clock.h"
#include "engine/scene/scene_manager.h"
#include "game/carry/order_type.h"
#include "game/customers/action_spot.h"
#include "game/economy/money_manager.h"
#include "game/events/gameplay_events.h"
#include "game/staff/worker_state_manager.h"
#include "game/stations/bartender.h"
#include "game/utility/manager_registration.h"

namespace bassline {

void AwayEarnings::Awake() {
    RegisterKeepFirst(instance, this);
    if (Engine::Exists()) Engine::Get().shown.Add(this, &AwayEarnings::OnShown);
}

void AwayEarnings::OnDestroy() {
    if (Engine::Exists()) Engine::Get().shown.Remove(this, &AwayEarnings::OnShown);
}

// Out of sight in a running game is away as a closed game is, once the level has had its first
// look at the clock; the frames stood still meanwhile, so the idle count did not run.
void AwayEarnings::OnShown(double hiddenSeconds) {
    if (checked_) CountTimeAway(hiddenSeconds);
}

// On the first frame's update, after every first-frame step: the club's pads show what is bought.
void AwayEarnings::Update() {
    if (!checked_) Check();
    WatchTouches();
}

// Game time, not the wall clock: a headless run repeats exactly, and a window's stalled frame
// counts no more than its 0.1 s.
void AwayEarnings::WatchTouches() {
    if (!Input::GetMouseButton(0) && Input::touchCount() == 0) {
        idleSeconds_ += static_cast<double>(Time::unscaledDeltaTime());
        return;
    }
    const double idle = idleSeconds_;
    idleSeconds_ = 0;
    if (idle >= static_cast<double>(idleAwaySeconds)) CountTimeAway(idle);
}

// Left alone up to the end: the stretch is owed at the next start, shown with its panel.
void AwayEarnings::OnApplicationQuit() {
    const double idle = idleSeconds_;
    idleSeconds_ = 0;
    if (checked_ && idle >= static_cast<double>(idleAwaySeconds)) CountTimeAway(idle);
}

// Bars and seats add up, then staff multiply the sum, so a club with no seats and no bars earns 0
// whatever its staff. With the default rates, 8 seats and 2 bars give 3 a minute; 2 waiters and 1
// bodyguard make that 3 x 2.25 = 6.75.
float AwayEarnings::RatePerMinute() const {
    int seats = 0;
    int bars = 0;
    int waiters = 0;
    int bodyguards = 0;
    for (const ActionSpot* spot : Scene::FindObjectsOfType<ActionSpot>())
        if (spot->eActionType == ActionSpot::EActionType::table) ++seats;
    for (const Bartender* bar : Scene::FindObjectsOfType<Bartender>())
        if (bar->produceType != EOrderType::record) ++bars;
    for (const WorkerStateManager* worker : Scene::FindObjectsOfType<WorkerStateManager>()) {
        if (worker->workerType == EWorkerType::NPC) ++waiters;
        if (worker->workerType == EWorkerType::BODYGUARD) ++bodyguards;
    }
    const float base = moneyPerSeat * static_cast<float>(seats) + moneyPerBar * static_cast<float>(bars);
    return base * (1 + waiterBonus * static_cast<float>(waiters) + bodyguardBonus * static_cast<float>(bodyguards));
}

int32_t AwayEarnings::AmountFor(float ratePerMinute, double seconds) const {
    // Written as negated comparisons so that NaN also gives 0.
    if (!(seconds > 0) || !(ratePerMinute > 0)) return 0;
    // At 6.75 a minute, 90 seconds are 1.5 minutes and give 10.125, paid as 10.
    const double minutes = std::min(seconds / 60.0, static_cast<double>(awayCapMinutes));
    const double amount = std::floor(static_cast<double>(ratePerMinute) * minutes);
    // The limit is applied before the cast, because converting a double beyond the int32_t range
    // is undefined.
    return static_cast<int32_t>(std::min(amount, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

void AwayEarnings::Check() {
    checked_ = true;
    const KeptFieldsStore* store = Engine::GetSystem<KeptFieldsStore>();
    const WallClock* clock = WallClock::Current();
    if (!store || !clock) return;
    const KeptFieldsStore::WrittenAt& left = store->slotWrittenAtLoad();
    const std::string slot = Engine::Get().scenes().currentSlot();
    double away = 0;
    switch (left.kind) {
        case KeptFieldsStore::WrittenAt::Kind::None: return;  // a level never seen before
        case KeptFieldsStore::WrittenAt::Kind::NotANumber:
            Debug::LogWarning("The time " + slot + " was left is not a number; taken as just now");
            return;
        case KeptFieldsStore::WrittenAt::Kind::Seconds: away = clock->Now() - left.seconds; break;
    }
    // The stamp is whole seconds, rounded down: a reading in the same second is not "ahead".
    if (away < 0) {
        Debug::LogWarning("The time " + slot + " was left is ahead of the clock (set back?); taken as just now");
        return;
    }
    Credit(away);
}

int32_t AwayEarnings::Credit(double seconds) {
    if (!(seconds >= static_cast<double>(minimumAwaySeconds))) return owed;
    awaySeconds_ = std::floor(seconds);
    const float rate = RatePerMinute();
    const int64_t total = static_cast<int64_t>(owed) + AmountFor(rate, awaySeconds_);
    // Money left uncollected (a run that ended with the panel up) counts towards the cap, but a
    // lower rate now never takes any of it back.
    const int64_t cap = AmountFor(rate, std::numeric_limits<double>::max());
    owed = static_cast<int32_t>(std::max<int64_t>(owed, std::min(total, cap)));
    return owed;
}

void AwayEarnings::CountTimeAway(double seconds) {
    const int32_t before = owed;
    if (Credit(seconds) == before) return;
    // The credit and the new stamp in one write: a kill after it never counts the stretch again.
    if (KeptFieldsStore* store = Engine::GetSystem<KeptFieldsStore>()) store->Flush();
}

// Without a MoneyManager it returns 0 and leaves `owed` in place, so the money can still be
// collected later.
int32_t AwayEarnings::Collect() {
    MoneyManager* money = MoneyManager::instance.get();
    if (owed <= 0 || !money) return 0;
    const int32_t amount = owed;
    money->SetMoneyAmount(static_cast<int64_t>(money->moneyAmount) + amount);
    // Cleared before the event, so a listener that calls Collect again gets 0, and before the
    // flush, so the store never receives the credit with the debt still standing.
    owed = 0;
    GameplayEvents::OnAwayEarningsCollected.Raise(amount);
    // The credit and the new stamp in one write, before the panel goes.
    if (KeptFieldsStore* store = Engine::GetSystem<KeptFieldsStore>()) store->Flush();
    return amount;
}

void AwayEarnings::Validate(const FieldReader& reader) const {
    const auto rate = [&](const char* name, float value) {
        if (!std::isfinite(value) || value < 0) reader.Fail(name, "must be a number, 0 or more");
    };
    rate("moneyPerSeat", moneyPerSeat);
    rate("moneyPerBar", moneyPerBar);
    rate("waiterBonus", waiterBonus);
    rate("bodyguardBonus", bodyguardBonus);
    rate("awayCapMinutes", awayCapMinutes);
    rate("minimumAwaySeconds", minimumAwaySeconds);
    rate("idleAwaySeconds", idleAwaySeconds);
    if (owed < 0) reader.Fail("owed", "must not be negative");
}

}  // namespace bassline
