#include "game/autoplay/play_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/transform.h"
#include "game/autoplay/route.h"
#include "game/customers/customer_state_manager.h"
#include "game/economy/money.h"
#include "game/growth/unlockable.h"
#include "game/growth/upgradeable.h"
#include "game/stations/bartender.h"

namespace bassline {
namespace {

// Steps the pay points take: a pad 3 at a time, an upgrade point 5.
constexpr int32_t kPadStep = 3;
constexpr int32_t kUpgradeStep = 5;
// How near the player stands to what it uses (inside the game's own reaches: 1.5 for counters
// and pads, 2.4 for the booth, the deck and a customer; 1.5 to catch a troublemaker).
constexpr float kAtCounter = 0.6f;
constexpr float kOnPad = 0.5f;
constexpr float kAtBooth = 1.5f;
constexpr float kAtDeck = 1.5f;
constexpr float kAtCustomer = 1.3f;
constexpr float kAtPickup = 0.3f;
constexpr float kAtThrowPoint = 0.4f;
// A record occupies its playing time plus the deck's lead-in and pause.
constexpr float kRecordOverhead = 0.4f;
// Fetch records when the music has less than this left: a trip to the jukebox and the deck.
constexpr float kMusicMargin = 14.0f;
// Pickups this near are taken on the way; farther ones when there is nothing else to do.
constexpr float kPickupNear = 6.0f;
// How long a job may run before it is taken to have failed.
constexpr double kChaseLimit = 20.0;
constexpr double kPickupLimit = 5.0;
constexpr double kStandLimit = 30.0;
constexpr double kShunFor = 12.0;

int32_t RoundUp(int32_t cost, int32_t step) { return cost <= 0 ? 0 : (cost + step - 1) / step * step; }

Vector3 Centroid(const std::vector<Vector3>& points, const Vector3& fallback) {
    if (points.empty()) return fallback;
    Vector3 sum(0, 0, 0);
    for (const Vector3& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

// A walk to the tutorial's table (or the middle of the seats) to stand by it.
Goal ToTheTutorialTable(const ClubView& view, const char* task) {
    Goal goal;
    goal.kind = Goal::Kind::Walk;
    goal.point = view.tutorialTable.value_or(Centroid(view.seats, view.player));
    goal.reach = 2.0f;
    goal.task = task;
    return goal;
}

// The order of importance of jobs: a lower one displaces a higher one in hand.
int Rank(int job) {
    // Job: None, Pay, Upgrade, Buy, Records, Deck, Booth, Serve, Chase, Escort, Pickup, Wait
    static constexpr int kRanks[] = {99, 1, 1, 5, 4, 4, 7, 3, 2, 0, 6, 10};
    return kRanks[job];
}

}  // namespace

void PlayPlan::Forget() {
    job_ = {};
    shunned_.clear();
    recordsSeen_ = -1;
    winPanelSince_ = -1;
}

void PlayPlan::GiveUp(double now) {
    if (job_.target) shunned_.push_back({job_.target, now + kShunFor});
    job_ = {};
}

bool PlayPlan::Shuns(const Component* target, double now) const {
    return std::any_of(shunned_.begin(), shunned_.end(),
                       [&](const Shunned& s) { return s.target.get() == target && s.until > now; });
}

float PlayPlan::MusicLeft(const ClubView& view, double now) const {
    if (!view.deck) return 0;
    const float perRecord = view.deck->recordSeconds + kRecordOverhead;
    float left = static_cast<float>(view.deck->onPlate) * perRecord;
    if (view.deck->playing) left += std::max(0.0f, perRecord - static_cast<float>(now - recordStartedAt_));
    return left;
}

int32_t PlayPlan::RecordsWanted(const ClubView& view) const {
    if (!view.deck) return 0;
    // The plate's free places, and one more that goes on as soon as the spinning one ends.
    const int32_t room = view.deck->places - view.deck->onPlate + (view.deck->playing ? 1 : 0);
    return std::clamp(room, 0, view.trayCapacity);
}

bool PlayPlan::MusicWanted(const ClubView& view, double now) const {
    if (!view.deck || !view.records || !view.danceFloorOpen) return false;
    if (RecordsWanted(view) < 1) return false;
    if (view.dancersWaiting > 0 && !view.deck->playing && view.deck->onPlate == 0) return true;
    return MusicLeft(view, now) < kMusicMargin;
}

EOrderType PlayPlan::MissingDrink(const ClubView& view, int32_t& missing) const {
    EOrderType best = EOrderType::empty;
    missing = 0;
    for (const ClubView::Counter& bar : view.bars) {
        int32_t wanted = 0;
        for (const ClubView::Order& order : view.orders)
            if (order.kind == bar.kind) ++wanted;
        const int32_t short_ = wanted - (view.TrayHoldsDrinks() ? view.TrayCount(bar.kind) : 0);
        if (short_ > missing) {
            missing = short_;
            best = bar.kind;
        }
    }
    return best;
}

const ClubView::Order* PlayPlan::BestOrderToServe(const ClubView& view) const {
    if (!view.TrayHoldsDrinks()) return nullptr;
    const ClubView::Order* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    const float speed = std::max(view.speed, 1.0f);
    for (const ClubView::Order& order : view.orders) {
        if (view.TrayCount(order.kind) == 0) continue;
        const float walk = FlatDistance(view.player, order.at) / speed;
        if (walk > order.patience + 0.5f) continue;  // gone before we get there
        // Near first; of two alike, the one about to give up.
        const float score = walk + 0.25f * order.patience;
        if (score < bestScore) {
            bestScore = score;
            best = &order;
        }
    }
    return best;
}

const ClubView::Pad* PlayPlan::AffordablePad(const ClubView& view) const {
    const ClubView::Pad* best = nullptr;
    for (const ClubView::Pad& pad : view.pads)
        if (view.money >= RoundUp(pad.cost, kPadStep) && (!best || pad.cost < best->cost)) best = &pad;
    return best;
}

const ClubView::Upgrade* PlayPlan::UpgradeWorthBuying(const ClubView& view) const {
    // While a pad is for sale, an upgrade may hold it back only a little: it costs at most a
    // third of what the cheapest pad still asks, and is paid from money the pad does not need yet.
    int32_t cheapestPad = std::numeric_limits<int32_t>::max();
    for (const ClubView::Pad& pad : view.pads) cheapestPad = std::min(cheapestPad, pad.cost);
    const ClubView::Upgrade* best = nullptr;
    int bestRank = 99;
    for (const ClubView::Upgrade& upgrade : view.upgrades) {
        const int32_t price = RoundUp(upgrade.cost, kUpgradeStep);
        if (view.money < price) continue;
        if (!view.pads.empty() && (price * 3 > cheapestPad || view.money - price >= cheapestPad)) continue;
        // The ones that pay back in this club: a quicker player with a bigger tray, longer
        // records once people dance, a hired waiter's pace, a first step of each bar; the rest once
        // every pad is bought.
        int rank = 99;
        if (upgrade.forPlayer && upgrade.level < 6) rank = 0;
        else if (upgrade.type == EUpgradeType::DJ && view.danceFloorOpen && upgrade.level < 5) rank = 1;
        else if (upgrade.type == EUpgradeType::Worker && !upgrade.forPlayer && upgrade.level < 4) rank = 2;
        else if (upgrade.type == EUpgradeType::Producer && upgrade.level < 1) rank = 3;
        else if (view.pads.empty() && upgrade.level < 2) rank = 4;
        if (rank < bestRank) {
            bestRank = rank;
            best = &upgrade;
        }
    }
    return best;
}

const ClubView::Pickup* PlayPlan::NearestPickup(const ClubView& view, float within, double now) const {
    const ClubView::Pickup* best = nullptr;
    float bestDistance = within;
    for (const ClubView::Pickup& pickup : view.pickups) {
        if (Shuns(pickup.money, now)) continue;
        const float d = FlatDistance(view.player, pickup.at);
        if (d < bestDistance) {
            bestDistance = d;
            best = &pickup;
        }
    }
    return best;
}

Goal PlayPlan::Take(Job job, Component* target, EOrderType kind, int32_t want, const ClubView& view, double now) {
    const bool same = job_.job == job && job_.target.get() == target && job_.kind == kind;
    if (!same) {
        job_ = {job, target, kind, want, 0, now};
        if (job == Job::Upgrade)
            if (auto* point = dynamic_cast<Upgradeable*>(target)) job_.level = point->upgradeLevel;
    } else {
        job_.want = std::max(job_.want, want);
    }
    return GoalFor(view);
}

// Whether the job in hand goes on.
bool PlayPlan::StillWorthIt(const ClubView& view, double now) const {
    const double age = now - job_.since;
    switch (job_.job) {
        case Job::None: return false;
        case Job::Pay:
            for (const ClubView::Pad& pad : view.pads)
                if (pad.unlockable == job_.target.get()) return view.money >= kPadStep && age < kStandLimit;
            return false;
        case Job::Upgrade:
            for (const ClubView::Upgrade& upgrade : view.upgrades)
                if (upgrade.upgradeable == job_.target.get())
                    return upgrade.level == job_.level && view.money >= kUpgradeStep && age < kStandLimit;
            return false;
        case Job::Buy:
        case Job::Records: {
            const auto* bar = dynamic_cast<Bartender*>(job_.target.get());
            if (!bar || !bar->isActiveAndEnabled() || view.money < bar->buyCost || age > kStandLimit) return false;
            if (static_cast<int32_t>(view.tray.size()) >= view.trayCapacity && SameItemFamily(view.tray.front(), job_.kind))
                return false;
            return view.TrayCount(job_.kind) < job_.want;
        }
        case Job::Deck:
            return view.deck && view.TrayHoldsRecords() && view.deck->onPlate < view.deck->places && age < kStandLimit;
        case Job::Booth: return view.booth && view.booth->held > 0 && age < 8.0;
        case Job::Serve:
            for (const ClubView::Order& order : view.orders)
                if (order.customer == job_.target.get()) return view.TrayCount(order.kind) > 0;
            return false;
        case Job::Chase:
            for (const ClubView::Troublemaker& tm : view.troublemakers)
                if (tm.customer == job_.target.get()) return tm.catchable && age < kChaseLimit;
            return false;
        case Job::Escort:
            return std::any_of(view.troublemakers.begin(), view.troublemakers.end(),
                               [](const ClubView::Troublemaker& tm) { return tm.ledByPlayer; });
        case Job::Pickup:
            if (age > kPickupLimit) return false;
            return std::any_of(view.pickups.begin(), view.pickups.end(),
                               [&](const ClubView::Pickup& p) { return p.money == job_.target.get(); });
        case Job::Wait: return false;
    }
    return false;
}

Goal PlayPlan::GoalFor(const ClubView& view) const {
    Goal goal;
    goal.kind = Goal::Kind::Walk;
    Component* target = job_.target.get();
    switch (job_.job) {
        case Job::Pay:
            for (const ClubView::Pad& pad : view.pads)
                if (pad.unlockable == target) {
                    goal.point = pad.payPoint;
                    goal.task = "pays " + pad.name;
                }
            goal.reach = kOnPad;
            break;
        case Job::Upgrade:
            for (const ClubView::Upgrade& upgrade : view.upgrades)
                if (upgrade.upgradeable == target) {
                    goal.point = upgrade.payPoint;
                    goal.task = "upgrades " + upgrade.name;
                }
            goal.reach = kOnPad;
            break;
        case Job::Buy:
        case Job::Records:
            if (const auto* bar = dynamic_cast<const Bartender*>(target); bar && bar->takeTransform)
                goal.point = bar->takeTransform->position();
            goal.reach = kAtCounter;
            goal.task = job_.job == Job::Records ? "fetches records" : "buys drinks";
            break;
        case Job::Deck:
            if (view.deck) goal.point = view.deck->plate;
            goal.reach = kAtDeck;
            goal.task = "brings records to the deck";
            break;
        case Job::Booth:
            if (view.booth) goal.point = view.booth->point;
            goal.reach = kAtBooth;
            goal.task = "collects at the ticket booth";
            break;
        case Job::Serve:
            for (const ClubView::Order& order : view.orders)
                if (order.customer == target) goal.point = order.at;
            goal.reach = kAtCustomer;
            goal.task = "serves";
            break;
        case Job::Chase:
            for (const ClubView::Troublemaker& tm : view.troublemakers)
                if (tm.customer == target) goal.point = tm.at;
            goal.reach = 0.2f;
            goal.stopThere = false;
            goal.task = "catches a troublemaker";
            break;
        case Job::Escort:
            goal.point = view.throwPoint.value_or(view.player);
            goal.reach = kAtThrowPoint;
            goal.task = "leads a troublemaker out";
            break;
        case Job::Pickup:
            for (const ClubView::Pickup& pickup : view.pickups)
                if (pickup.money == target) goal.point = pickup.at;
            goal.reach = kAtPickup;
            goal.stopThere = false;
            goal.task = "picks up money";
            break;
        case Job::Wait: {
            // Between the bars and the seats: near what comes next either way.
            const Vector3 bars = [&] {
                std::vector<Vector3> points;
                for (const ClubView::Counter& bar : view.bars) points.push_back(bar.takePoint);
                return Centroid(points, view.player);
            }();
            const Vector3 seats = Centroid(view.seats, view.player);
            goal.point = view.TrayHoldsDrinks() ? seats + (bars - seats) * 0.25f : seats + (bars - seats) * 0.6f;
            goal.reach = 1.5f;
            goal.task = "waits";
            break;
        }
        case Job::None: goal.kind = Goal::Kind::Rest; break;
    }
    return goal;
}

Goal PlayPlan::Tutorial(const ClubView& view, double now) {
    // Each leg's item in hand, on to where the next one goes: the tutorial shows the next view
    // once the player has stepped off the counter.
    switch (view.tutorialPhase) {
        case ETutorialPhase::Jukebox:
            if (view.records && view.TrayCount(EOrderType::record) < 1)
                return Take(Job::Records, view.records->bartender, EOrderType::record, 1, view, now);
            [[fallthrough]];
        case ETutorialPhase::DjBooth:
            if (view.TrayHoldsRecords()) return Take(Job::Deck, nullptr, EOrderType::record, 0, view, now);
            return {};
        case ETutorialPhase::Bar: {
            const ClubView::Counter* bar = view.BarOf(view.tutorialDrink);
            if (!bar) return {};
            int32_t wanted = 0;
            for (const ClubView::Order& order : view.orders) wanted += order.kind == bar->kind ? 1 : 0;
            if (view.TrayCount(bar->kind) < 1)
                return Take(Job::Buy, bar->bartender, bar->kind, std::max(1, wanted), view, now);
            if (job_.job == Job::Buy && StillWorthIt(view, now)) return GoalFor(view);
            job_ = {};
            return ToTheTutorialTable(view, "takes the drink to the table");
        }
        case ETutorialPhase::Table:
        case ETutorialPhase::NotStarted:
        case ETutorialPhase::Over: break;
    }
    // The last leg: serve a customer, or wait by the table for one to order.
    if (const ClubView::Order* order = BestOrderToServe(view)) return Take(Job::Serve, order->customer, order->kind, 0, view, now);
    job_ = {};
    return ToTheTutorialTable(view, "waits for an order");
}

Goal PlayPlan::Choose(const ClubView& view, double now) {
    // Candidates from the most important down; the first found with a better rank than the job
    // in hand replaces it.
    const int held = Rank(static_cast<int>(job_.job));
    auto better = [&](Job job) { return Rank(static_cast<int>(job)) < held; };

    for (const ClubView::Troublemaker& tm : view.troublemakers)
        if (tm.ledByPlayer) return Take(Job::Escort, tm.customer, EOrderType::empty, 0, view, now);
    if (held <= Rank(static_cast<int>(Job::Pay))) return GoalFor(view);

    if (const ClubView::Pad* pad = AffordablePad(view); pad && !Shuns(pad->unlockable, now))
        return Take(Job::Pay, pad->unlockable, EOrderType::empty, 0, view, now);
    if (const ClubView::Upgrade* upgrade = UpgradeWorthBuying(view); upgrade && !Shuns(upgrade->upgradeable, now))
        return Take(Job::Upgrade, upgrade->upgradeable, EOrderType::empty, 0, view, now);

    if (better(Job::Chase) && !view.bodyguardOnDuty) {
        const ClubView::Troublemaker* nearest = nullptr;
        for (const ClubView::Troublemaker& tm : view.troublemakers)
            if (tm.catchable && !Shuns(tm.customer, now) &&
                (!nearest || FlatDistance(view.player, tm.at) < FlatDistance(view.player, nearest->at)))
                nearest = &tm;
        if (nearest) return Take(Job::Chase, nearest->customer, EOrderType::empty, 0, view, now);
    }
    if (job_.job == Job::Chase) return GoalFor(view);

    if (Rank(static_cast<int>(Job::Serve)) <= held)
        if (const ClubView::Order* order = BestOrderToServe(view); order && !Shuns(order->customer, now))
            return Take(Job::Serve, order->customer, order->kind, 0, view, now);
    if (!better(Job::Records)) return GoalFor(view);

    if (view.TrayHoldsRecords() && view.deck && view.deck->onPlate < view.deck->places)
        return Take(Job::Deck, nullptr, EOrderType::record, 0, view, now);
    if (MusicWanted(view, now) && view.money >= view.records->price) {
        // Drinks still wanted by a customer are served first; any others go for the records.
        if (!view.TrayHoldsDrinks() || !BestOrderToServe(view))
            return Take(Job::Records, view.records->bartender, EOrderType::record, RecordsWanted(view), view, now);
    }
    if (!better(Job::Buy)) return GoalFor(view);

    int32_t missing = 0;
    const EOrderType drink = MissingDrink(view, missing);
    const int32_t room = view.trayCapacity - (view.TrayHoldsDrinks() ? static_cast<int32_t>(view.tray.size()) : 0);
    if (drink != EOrderType::empty && room > 0) {
        const ClubView::Counter* bar = view.BarOf(drink);
        if (bar && view.money >= bar->price && !Shuns(bar->bartender, now)) {
            const int32_t have = view.TrayHoldsDrinks() ? view.TrayCount(drink) : 0;
            return Take(Job::Buy, bar->bartender, drink, have + std::min(room, missing + 1), view, now);
        }
    }
    if (!better(Job::Pickup)) return GoalFor(view);

    if (const ClubView::Pickup* pickup = NearestPickup(view, kPickupNear, now))
        return Take(Job::Pickup, pickup->money, EOrderType::empty, 0, view, now);
    if (!better(Job::Booth)) return GoalFor(view);

    if (view.booth && view.booth->held > 0 && view.booth->held * 5 >= view.booth->capacity * 2)
        return Take(Job::Booth, nullptr, EOrderType::empty, 0, view, now);

    // Nothing pressing: a tray with room is filled for the orders to come, then the money
    // lying about and at the booth is fetched.
    if (room > 0 && !view.bars.empty() && !view.TrayHoldsRecords()) {
        const ClubView::Counter* least = nullptr;
        for (const ClubView::Counter& bar : view.bars) {
            if (view.money < bar.price || Shuns(bar.bartender, now)) continue;
            const int32_t have = view.TrayHoldsDrinks() ? view.TrayCount(bar.kind) : 0;
            const int32_t leastHave = least && view.TrayHoldsDrinks() ? view.TrayCount(least->kind) : 0;
            if (!least || have < leastHave ||
                (have == leastHave && FlatDistance(view.player, bar.takePoint) < FlatDistance(view.player, least->takePoint)))
                least = &bar;
        }
        if (least) {
            const int32_t have = view.TrayHoldsDrinks() ? view.TrayCount(least->kind) : 0;
            const int32_t share = std::max(1, view.trayCapacity / static_cast<int32_t>(view.bars.size()));
            if (have < share) return Take(Job::Buy, least->bartender, least->kind, std::min(share, have + room), view, now);
        }
    }
    if (const ClubView::Pickup* pickup = NearestPickup(view, std::numeric_limits<float>::infinity(), now))
        return Take(Job::Pickup, pickup->money, EOrderType::empty, 0, view, now);
    if (view.booth && view.booth->held > 0) return Take(Job::Booth, nullptr, EOrderType::empty, 0, view, now);
    if (job_.job != Job::None) return GoalFor(view);
    return Take(Job::Wait, nullptr, EOrderType::empty, 0, view, now);
}

Goal PlayPlan::Decide(const ClubView& view, double now) {
    if (!view.inLevel) {
        job_ = {};
        return {};
    }
    if (view.deck && view.deck->recordsPlayed != recordsSeen_) {
        recordsSeen_ = view.deck->recordsPlayed;
        recordStartedAt_ = now;
    }
    if (view.collectButton || view.nextLevelButton) {
        // The panel pops in; a player presses once it has settled. The welcome-back panel draws
        // over the win panel: its money first.
        if (winPanelSince_ < 0) winPanelSince_ = now;
        if (now - winPanelSince_ < 1.0) return {};
        Goal tap;
        tap.kind = Goal::Kind::Tap;
        tap.tapAt = view.collectButton ? *view.collectButton : *view.nextLevelButton;
        tap.task = view.collectButton ? "collects what the club earned away" : "goes on to the next level";
        return tap;
    }
    winPanelSince_ = -1;
    std::erase_if(shunned_, [now](const Shunned& s) { return s.until <= now || !s.target; });
    if (!view.inputEnabled) return {};
    if (view.tutorialRunning) return Tutorial(view, now);
    if (!StillWorthIt(view, now)) job_ = {};
    return Choose(view, now);
}

}  // namespace bassline
