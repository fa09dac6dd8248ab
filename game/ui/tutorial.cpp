#include "game/carry/beverage_item.h"
#include "game/events/event_manager.h"
#include "game/events/gameplay_events.h"
#include "game/economy/money_manager.h"
#include "game/flow/game_manager.h"
#include "game/staff/worker_state_manager.h"
#include "game/stations/bartender.h"
#include "game/ui/tutorial.h"

#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace bassline {
namespace {

// Whether a counter would go on selling to the player where it stands.
bool SoldToAtACounter(const Carrier& player) {
    if (player.IsStackFull()) return false;
    const MoneyManager* money = MoneyManager::instance.get();
    for (const Bartender* counter : Scene::FindObjectsOfType<Bartender>())
        if (counter->isActiveAndEnabled() && counter->IsAtTakePoint(player) && money &&
            money->moneyAmount >= counter->buyCost)
            return true;
    return false;
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

// One leg of the walk through: with the player's input off, a camera view shows the station,
// then an arrow over it; input comes back and the player does the leg's task. Every wait below
// ends a step.
struct Leg {
    enum Task { PickUp, Deliver };
    ETutorialPhase phase;
    Ref<GameObject> Tutorial::*camera;
    Ref<GameObject> Tutorial::*arrow;
    float settle;      // input off, before the camera shows; 0 for none (and no step of its own)
    float cameraHold;  // the camera view alone
    float arrowHold;   // the camera view with the arrow
    Task task;         // pick up an item (any, then the leg's kind) or deliver one off the stack
    bool barDrink;     // the kind picked up: the bar's drink, else a record
    bool arrowStays;   // the arrow stays up until the next leg begins (no step of its own)
    float afterward;   // the arrow gone, before the next leg
};

constexpr Leg kLegs[] = {
    {ETutorialPhase::Jukebox, &Tutorial::jukeBoxCamera, &Tutorial::jukeBoxArrow, 0.5f, 1.5f, 1.0f, Leg::PickUp, false,
     true, 0},  // steps 1-5
    {ETutorialPhase::DjBooth, &Tutorial::djSetCamera, &Tutorial::djArrow, 0, 1.5f, 1.0f, Leg::Deliver, false, false,
     1.5f},  // steps 6-9
    {ETutorialPhase::Bar, &Tutorial::bartenderCamera, &Tutorial::bartenderArrow, 0, 1.5f, 1.0f, Leg::PickUp, true,
     false, 0.5f},  // steps 10-14
    {ETutorialPhase::Table, &Tutorial::tableCamera, &Tutorial::tableArrow, 0, 0.5f, 1.5f, Leg::Deliver, false, false,
     0},  // steps 15-18
};

// The game manager's copy of whether the walk through runs: the pads and upgrade points, below
// the display, read it there.
void TellRunning(bool running) {
    if (GameManager* game = GameManager::instance.get()) game->isTutorialRunning = running;
}

}  // namespace

GameObject* Tutorial::LegArrow() const {
    for (const Leg& leg : kLegs)
        if (leg.phase == phase) return (this->*leg.arrow).get();
    return nullptr;
}

void Tutorial::Start() {
    if (GameManager* game = GameManager::instance.get()) game->isTutorialOver = isTutorialOver;
    if (!isTutorialOver && workerStateManager) StartCoroutine(TutorialSequence());
}

void Tutorial::WatchDeliveries(int32_t index) {
    currentStackIndex = index;
    lastIndex_ = index;
    itemLeft_ = false;
    watching_ = true;
}

// Any item that leaves the player's stack while a delivery is watched for completes it.
void Tutorial::Update() {
    if (!watching_) return;
    const int32_t index = workerStateManager ? workerStateManager->currentStackIndex : 0;
    if (index < lastIndex_) itemLeft_ = true;
    lastIndex_ = index;
}

Routine Tutorial::TutorialSequence() {
    const Ref<WorkerStateManager> player = workerStateManager;
    // Whether the player holds an item (of the kind, when one is named).
    auto holds = [player](std::optional<EOrderType> kind) {
        const WorkerStateManager* p = player.get();
        const BeverageItem* item = p ? p->currentBeverage.get() : nullptr;
        return item && (!kind || item->orderType == *kind);
    };
    auto stackIndex = [player] { return player ? player->currentStackIndex : 0; };

    step = 1;
    TellRunning(true);
    const Leg* previous = nullptr;
    for (const Leg& leg : kLegs) {
        phase = leg.phase;
        if (previous && previous->arrowStays) Show(this->*previous->arrow, false);
        EventManager::InputDisableEvent();
        if (leg.settle > 0) {
            co_await WaitForSeconds(leg.settle);
            ++step;
        }
        Show(this->*leg.camera, true);
        co_await WaitForSeconds(leg.cameraHold);
        ++step;
        Show(this->*leg.arrow, true);
        co_await WaitForSeconds(leg.arrowHold);
        ++step;
        Show(this->*leg.camera, false);
        EventManager::InputEnabledEvent();
        if (leg.task == Leg::PickUp) {
            co_await WaitUntil([holds] { return holds(std::nullopt); });
            ++step;
            const EOrderType kind = leg.barDrink ? bartenderOrderType : EOrderType::record;
            co_await WaitUntil([holds, kind] { return holds(kind); });
            // The next view takes input away: not while the player still stands at a counter that
            // sells, which would go on selling to a player who cannot step off.
            co_await WaitUntil([player] { return !player || !SoldToAtACounter(*player); });
            // The delivery counts from here: an item handed over during the next view (a customer
            // beside the player is served while input is off) must not leave the leg waiting on
            // an empty tray for ever.
            WatchDeliveries(stackIndex());
        } else {
            if (!watching_) WatchDeliveries(stackIndex());
            co_await WaitUntil([this] { return itemLeft_; });
            watching_ = false;
        }
        if (!leg.arrowStays) {
            ++step;
            Show(this->*leg.arrow, false);
            if (leg.afterward > 0) co_await WaitForSeconds(leg.afterward);
        }
        ++step;
        previous = &leg;
    }
    isTutorialOver = true;
    phase = ETutorialPhase::Over;
    TellRunning(false);
    GameplayEvents::OnTutorialOver.Raise();
}

}  // namespace bassline
