/*
 * Builds the record of a run from two sources: hub events, which append timed entries as they
 * happen, and the end of each frame, which follows the music and samples the balance about once a
 * second. A level opens when a scene with a MoneyManager loads, gets its pads and upgrade points
 * at its first frame end, and closes when the scene unloads or the run quits, whichever comes
 * first. Times are read from the engine's clock, so entries from both sources line up. OnQuit
 * closes the level, ends the sampling and turns the record into a page.
 */
#include "game/report/balance_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/file_io.h"
#include "engine/scene/scene_manager.h"
#include "game/economy/money_manager.h"
#include "game/events/event_manager.h"
#include "game/events/gameplay_events.h"
#include "game/flow/preference_manager.h"
#include "game/growth/away_earnings.h"
#include "game/growth/unlockable.h"
#include "game/growth/upgradeable.h"
#include "game/report/report_page.h"
#include "game/services/sdk_manager.h"
#include "game/stations/bartender.h"
#include "game/stations/dj_set.h"
#include "game/staff/worker_state_manager.h"

namespace bassline {
namespace {

// The null pointer only selects the name table by its type and is not read through. A kind without
// a name comes out as its number.
std::string KindName(EOrderType kind) {
    const std::string_view name = EnumTableOf(static_cast<EOrderType*>(nullptr)).NameOf(kind);
    return name.empty() ? std::to_string(static_cast<int>(kind)) : std::string(name);
}

// "UnlockTable1" reads "Table1".
std::string PadName(const GameObject& object) {
    constexpr std::string_view kPrefix = "Unlock";
    const std::string& name = object.name;
    // The strict comparison leaves an object called just "Unlock" with its full name instead of an
    // empty one.
    if (name.size() > kPrefix.size() && name.compare(0, kPrefix.size(), kPrefix) == 0) return name.substr(kPrefix.size());
    return name;
}

// What an upgrade point raises: "red bar", "records", "DJ booth", "waiter", "player".
std::string PointName(const Upgradeable& point) {
    switch (point.upgradeType) {
        case EUpgradeType::Producer:
            if (const Bartender* bar = point.bartender.get())
                return bar->produceType == EOrderType::record ? "records" : KindName(bar->produceType) + " bar";
            return "bar";
        case EUpgradeType::DJ: return "DJ booth";
        case EUpgradeType::Worker:
            // The point's own flag is checked before the worker's type, so it decides even when no
            // worker is attached.
            if (point.isPlayer) return "player";
            if (const WorkerStateManager* worker = point.workerStateManager.get()) {
                if (worker->workerType == EWorkerType::BODYGUARD) return "bodyguard";
                if (worker->workerType == EWorkerType::PLAYER) return "player";
            }
            return "waiter";
    }
    return "upgrade";
}

// The drink of the bar a pad buys, or empty.
std::string BarOf(const Unlockable& pad) {
    // The result stays empty when the pad has no parent object or no Bartender is found under it.
    if (const GameObject* thing = pad.mainParent.get())
        if (const Bartender* bar = thing->GetComponentInChildren<Bartender>(true)) return KindName(bar->produceType);
    return {};
}

// Each kind of upgrade keeps its cost in its own settings; OnUpgraded multiplies the one chosen
// here by the level bought.
int32_t BaseCostOf(const Upgradeable& point) {
    switch (point.upgradeType) {
        case EUpgradeType::Producer: return point.producerUpgrade.baseCost;
        case EUpgradeType::Worker: return point.workerUpgrade.baseCost;
        case EUpgradeType::DJ: return point.djUpgrade.baseCost;
    }
    return 0;
}

}  // namespace

// The engine is held by reference and must outlive the recorder. Every listener is added under
// `this`, the key the destructor uses to take it off again.
BalanceRecorder::BalanceRecorder(Engine& engine, std::filesystem::path file) : engine_(engine), file_(std::move(file)) {
    record_.seed = engine.config().seed;
    record_.build = SDKManager::BuildVersion;

    GameplayEvents::OnMoneyChanged.Add(this, &BalanceRecorder::OnMoneyChanged);
    GameplayEvents::OnUnlocked.Add(this, &BalanceRecorder::OnUnlocked);
    GameplayEvents::OnUpgraded.Add(this, &BalanceRecorder::OnUpgraded);
    GameplayEvents::OnIncome.Add(this, std::function<void(EIncomeSource, int32_t)>([this](EIncomeSource source, int32_t amount) {
                                     record_.incomes.push_back({Now(), source, amount});
                                 }));
    GameplayEvents::OnCustomerAdmitted.Add(this, std::function<void()>([this] { record_.admitted.push_back(Now()); }));
    GameplayEvents::OnPaymentLost.Add(this, std::function<void()>([this] { record_.paymentsLost.push_back(Now()); }));
    GameplayEvents::OnCustomerPleased.Add(
        this, std::function<void(bool, Vector3)>([this](bool dancer, Vector3) { record_.pleased.push_back({Now(), dancer}); }));
    GameplayEvents::OnCustomerLeftUnhappy.Add(
        this, std::function<void(ELossReason, Vector3)>(
                  [this](ELossReason reason, Vector3) { record_.lost.push_back({Now(), reason}); }));
    GameplayEvents::OnTroublemakerStarted.Add(this, std::function<void()>([this] { Incident(RunRecord::Incident::Started); }));
    GameplayEvents::OnVomit.Add(this, std::function<void(Vector3)>([this](Vector3) { Incident(RunRecord::Incident::Vomit); }));
    GameplayEvents::OnTroublemakerCaught.Add(this, std::function<void(bool, Vector3)>([this](bool byPlayer, Vector3) {
                                                 Incident(byPlayer ? RunRecord::Incident::CaughtByPlayer
                                                                   : RunRecord::Incident::CaughtByBodyguard);
                                             }));
    GameplayEvents::OnTroublemakerBrokeFree.Add(this,
                                                std::function<void()>([this] { Incident(RunRecord::Incident::BrokeFree); }));
    GameplayEvents::OnTroublemakerThrownOut.Add(
        this, std::function<void(Vector3)>([this](Vector3) { Incident(RunRecord::Incident::ThrownOut); }));
    GameplayEvents::OnRecordStarted.Add(this,
                                        std::function<void(int32_t)>([this](int32_t) { record_.recordsStarted.push_back(Now()); }));
    GameplayEvents::OnMusicRunOut.Add(this, std::function<void()>([this] { record_.musicRunOuts.push_back(Now()); }));
    // Only the first end of the tutorial counts; later ones leave the stored time alone.
    GameplayEvents::OnTutorialOver.Add(this, std::function<void()>([this] {
                                           if (!record_.tutorialOver) record_.tutorialOver = Now();
                                       }));
    GameplayEvents::OnAwayEarningsCollected.Add(this, std::function<void(int32_t)>([this](int32_t amount) {
        if (!finished_) record_.awayCollected += amount;
    }));
    // The first win of an open level is kept. InLevel is checked first because an open level
    // guarantees that `levels` has a last entry.
    EventManager::OnWin.Add(this, std::function<void()>([this] {
                                if (InLevel() && !record_.levels.back().won) record_.levels.back().won = Now();
                            }));
}

// The hub outlives the recorder, and its listeners capture `this`, so each event subscribed in the
// constructor needs its removal here. Add both lines together when listening to a new event.
BalanceRecorder::~BalanceRecorder() {
    GameplayEvents::OnMoneyChanged.RemoveAll(this);
    GameplayEvents::OnUnlocked.RemoveAll(this);
    GameplayEvents::OnUpgraded.RemoveAll(this);
    GameplayEvents::OnIncome.RemoveAll(this);
    GameplayEvents::OnCustomerAdmitted.RemoveAll(this);
    GameplayEvents::OnPaymentLost.RemoveAll(this);
    GameplayEvents::OnCustomerPleased.RemoveAll(this);
    GameplayEvents::OnCustomerLeftUnhappy.RemoveAll(this);
    GameplayEvents::OnTroublemakerStarted.RemoveAll(this);
    GameplayEvents::OnVomit.RemoveAll(this);
    GameplayEvents::OnTroublemakerCaught.RemoveAll(this);
    GameplayEvents::OnTroublemakerBrokeFree.RemoveAll(this);
    GameplayEvents::OnTroublemakerThrownOut.RemoveAll(this);
    GameplayEvents::OnRecordStarted.RemoveAll(this);
    GameplayEvents::OnMusicRunOut.RemoveAll(this);
    GameplayEvents::OnTutorialOver.RemoveAll(this);
    GameplayEvents::OnAwayEarningsCollected.RemoveAll(this);
    EventManager::OnWin.RemoveAll(this);
}

double BalanceRecorder::Now() const { return engine_.time().time; }

// Reads 0 in a scene without a MoneyManager.
int32_t BalanceRecorder::Balance() const {
    const MoneyManager* money = MoneyManager::instance.get();
    return money ? money->MoneyAmount() : 0;
}

// Each offer is held against the whole balance on its own, not against what is left after the
// others: with 100 in hand, two pads at 60 each count as 2. References that have become null are
// skipped.
int32_t BalanceRecorder::Affordable(int32_t balance) const {
    int32_t count = 0;
    for (const Ref<Unlockable>& ref : pads_) {
        const Unlockable* pad = ref.get();
        if (pad && pad->attachedUnlockType == EUnlockType::Unlockable && !pad->isUnlocked &&
            pad->gameObject()->activeInHierarchy() && pad->unlockCost <= balance)
            ++count;
    }
    // For an upgrade point it is the object of its upgradeTransform that must be active, and a
    // point at its top level no longer counts.
    for (const Ref<Upgradeable>& ref : points_) {
        const Upgradeable* point = ref.get();
        if (point && point->upgradeTransform && point->upgradeTransform->gameObject()->activeInHierarchy() &&
            !point->IsAtMaxLevel() && point->moneyCost <= balance)
            ++count;
    }
    return count;
}

void BalanceRecorder::OnSceneLoaded(Scene&) {
    if (finished_) return;
    // The new scene shows its balance on its first frame: a starting point, not a change.
    baselinePending_ = true;
    // Set for every scene, level or not, so that money carried over a scene change is not booked
    // as a rise or fall.
    lastBalance_ = Balance();
    // A scene with the club's money is a level.
    if (!MoneyManager::instance) return;
    RunRecord::Level level;
    level.start = Now();
    // A placeholder until CloseLevel writes the real end.
    level.end = level.start;
    level.number = PreferenceManager::instance ? PreferenceManager::instance->CurrentLevel() : 0;
    level.scene = engine_.scenes().activeScene().name();
    record_.levels.push_back(level);
    levelOpen_ = true;
    listsTaken_ = false;
    pads_.clear();
    points_.clear();
    // Due at once, so the level's first frame end already takes a sample.
    nextSample_ = level.start;
    lastFrame_ = level.start;
}

// CloseLevel reads the balance and the pads, so it has to run while the scene's objects are still
// there.
void BalanceRecorder::OnSceneUnloading(Scene&) {
    if (!finished_) CloseLevel();
}

// Does nothing without an open level, so a quit in a scene that is no level adds no entry.
void BalanceRecorder::CloseLevel() {
    if (!levelOpen_) return;
    RunRecord::Level& level = record_.levels.back();
    level.end = Now();
    level.endBalance = Balance();
    // The line ends where the level does.
    if (record_.samples.empty() || record_.samples.back().time < level.end || record_.samples.back().level != LevelIndex()) {
        // Reached only when the last sample is older than the end or belongs to another level,
        // which avoids two samples of one level at the same moment. The lists are cleared further
        // down because Affordable still needs them here.
        const int32_t balance = Balance();
        record_.samples.push_back({level.end, LevelIndex(), balance, Affordable(balance)});
    }
    levelOpen_ = false;
    pads_.clear();
    points_.clear();
}

// Work waits for the end of the frame, so the balance, the offers and the music are read after the
// frame's earlier phases.
void BalanceRecorder::OnPhase(FramePhase phase) {
    if (phase != FramePhase::FrameEnd || !levelOpen_ || finished_) return;
    const double now = Now();
    if (!listsTaken_) {
        // Taken on the level's first frame, when its objects have come to life.
        for (Unlockable* pad : Scene::FindObjectsOfType<Unlockable>(true)) {
            // The reference kept for Affordable and the entry kept for the report are added
            // together; the entry holds copies and stays usable after the scene has gone.
            pads_.emplace_back(pad);
            record_.levels.back().pads.push_back({PadName(*pad->gameObject()), pad->gameObject()->Path(), BarOf(*pad),
                                                  pad->designedCost, pad->attachedUnlockType == EUnlockType::Unlocked});
        }
        for (Upgradeable* point : Scene::FindObjectsOfType<Upgradeable>(true)) points_.emplace_back(point);
        listsTaken_ = true;
        // Read here and not at load, when the level's objects had not yet come to life.
        record_.levels.back().startBalance = Balance();
        AwayStage("");
    }
    const bool music = DJSet::IsMusicOn();
    // A frame in which the clock stands still adds no span. Otherwise the music state read now
    // covers the time since the last frame, and a span grows while that state holds: with frames
    // at 10, 11 and 12, music on at 11 and off at 12 gives 10 to 11 on and 11 to 12 off. Comparing
    // `to` for equality works because it was set from the same value as lastFrame_.
    if (now > lastFrame_) {
        if (!record_.spans.empty() && record_.spans.back().music == music && record_.spans.back().to == lastFrame_)
            record_.spans.back().to = now;
        else
            record_.spans.push_back({lastFrame_, now, music});
        lastFrame_ = now;
    }
    if (now >= nextSample_) {
        Sample();
        // The next sample falls due on the next whole second: one taken at 12.4 sets 13. After a
        // long frame that ends at 15.7 there is one sample and the next is due at 16; missed
        // seconds are not filled in.
        nextSample_ = std::floor(now) + 1;
    }
}

void BalanceRecorder::Sample() {
    const int32_t balance = Balance();
    record_.samples.push_back({Now(), LevelIndex(), balance, Affordable(balance)});
}

// The event carries the new total, so the change is worked out against the last total seen. Going
// from 500 to 380 gives -120, which adds 120 to the falls; both sums therefore only grow. The
// first total after a scene load just sets the starting point.
void BalanceRecorder::OnMoneyChanged(int32_t money) {
    if (finished_) return;
    if (baselinePending_) {
        baselinePending_ = false;
        lastBalance_ = money;
        return;
    }
    // Widened to 64 bits first, since the difference of two 32-bit totals may not fit in 32.
    const int64_t change = static_cast<int64_t>(money) - lastBalance_;
    if (change > 0) record_.rises += change;
    else record_.falls -= change;
    lastBalance_ = money;
}

void BalanceRecorder::OnUnlocked(const Unlockable& pad) {
    RunRecord::Purchase purchase;
    purchase.time = Now();
    purchase.level = LevelIndex();
    purchase.what = PadName(*pad.gameObject());
    purchase.path = pad.gameObject()->Path();
    // The designed cost is recorded, the same figure the level's pad list holds, while Affordable
    // compares unlockCost.
    purchase.price = pad.designedCost;
    purchase.bar = BarOf(pad);
    purchase.balanceAfter = Balance();
    record_.purchases.push_back(purchase);
    // The pad's thing is active by now: the club's rate away includes it.
    if (levelOpen_ && listsTaken_) AwayStage(purchase.what);
}

// Purchases of pads and upgrades share one list in the order they happen; the `upgrade` flag tells
// them apart.
void BalanceRecorder::OnUpgraded(const Upgradeable& point) {
    RunRecord::Purchase purchase;
    purchase.time = Now();
    purchase.level = LevelIndex();
    purchase.upgrade = true;
    purchase.what = PointName(point);
    purchase.path = point.gameObject()->Path();
    // Already the new level when the event arrives, so a base cost of 200 and level 3 give a price
    // of 600. The product is formed in 64 bits and capped at the largest 32-bit value, so a huge
    // price cannot wrap to a negative one.
    purchase.upgradeLevel = point.upgradeLevel;
    // The level just bought cost the base cost times its number.
    purchase.price = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(BaseCostOf(point)) * point.upgradeLevel,
                                                            std::numeric_limits<int32_t>::max()));
    purchase.balanceAfter = Balance();
    record_.purchases.push_back(purchase);
}

// Notes what the club would earn while the player is away, at the level's first frame end and
// again after each pad bought from then on. Without an AwayEarnings in the scene no stage is
// recorded.
void BalanceRecorder::AwayStage(const std::string& after) {
    const AwayEarnings* away = AwayEarnings::instance.get();
    if (!away) return;
    RunRecord::AwayStage stage;
    stage.time = Now();
    stage.level = LevelIndex();
    stage.after = after;
    stage.ratePerMinute = away->RatePerMinute();
    stage.capMinutes = away->awayCapMinutes;
    // AmountFor takes its time in seconds, so the three sample absences are 600, 3600 and 10800,
    // all at the rate just read.
    stage.tenMinutes = away->AmountFor(stage.ratePerMinute, 10 * 60);
    stage.oneHour = away->AmountFor(stage.ratePerMinute, 60 * 60);
    stage.threeHours = away->AmountFor(stage.ratePerMinute, 3 * 60 * 60);
    record_.awayStages.push_back(stage);
}

void BalanceRecorder::Incident(RunRecord::Incident kind) { record_.incidents.push_back({Now(), kind}); }

// The level is closed first so that its end and last sample are in the record before the page is
// drawn. Setting finished_ makes a second quit or a later scene unload do nothing here.
void BalanceRecorder::OnQuit() {
    if (finished_) return;
    CloseLevel();
    record_.seconds = Now();
    finished_ = true;
    // Without a file the finished record can still be read through record().
    if (file_.empty()) return;
    std::string why;
    // A failed write does not throw here: the reason goes to stderr and the run is marked as
    // failed.
    if (!WriteOutputFile(file_, ReportPage(record_), &why)) {
        std::fprintf(stderr, "error: could not write the report %s: %s\n", file_.string().c_str(), why.c_str());
        engine_.MarkRunFailed();
    }
}

// Building the recorder is what subscribes it to the hub, so listening starts with this call.
void AddBalanceReport(Engine& engine, const std::filesystem::path& file) { engine.AddSystem<BalanceRecorder>(engine, file); }

}  // namespace bassline
