#include "game/ui/tutorial.h"

#include <optional>

#include "engine/core/game_object.h"
#include "game/events/event_manager.h"
#include "game/flow/game_manager.h"
#include "game/carry/beverage_item.h"
#include "game/staff/worker_state_manager.h"

namespace bassline {
namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void Tutorial::Start() {
    if (GameManager* game = GameManager::instance.get()) game->isTutorialOver = isTutorialOver;
    if (!isTutorialOver && workerStateManager) StartCoroutine(TutorialSequence());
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

    step = 1;  // the jukebox
    EventManager::InputDisableEvent();
    co_await WaitForSeconds(0.5f);
    step = 2;
    Show(jukeBoxCamera, true);
    co_await WaitForSeconds(1.5f);
    step = 3;
    Show(jukeBoxArrow, true);
    co_await WaitForSeconds(1.0f);
    step = 4;
    Show(jukeBoxCamera, false);
    EventManager::InputEnabledEvent();
    co_await WaitUntil([holds] { return holds(std::nullopt); });
    step = 5;
    co_await WaitUntil([holds] { return holds(EOrderType::record); });

    step = 6;  // the DJ booth
    Show(jukeBoxArrow, false);
    EventManager::InputDisableEvent();
    Show(djSetCamera, true);
    co_await WaitForSeconds(1.5f);
    step = 7;
    Show(djArrow, true);
    co_await WaitForSeconds(1.0f);
    step = 8;
    Show(djSetCamera, false);
    EventManager::InputEnabledEvent();
    currentStackIndex = stackIndex();
    co_await WaitUntil([this, stackIndex] { return stackIndex() <= currentStackIndex - 1; });
    step = 9;
    Show(djArrow, false);
    co_await WaitForSeconds(1.5f);

    step = 10;  // the bar
    EventManager::InputDisableEvent();
    Show(bartenderCamera, true);
    co_await WaitForSeconds(1.5f);
    step = 11;
    Show(bartenderArrow, true);
    co_await WaitForSeconds(1.0f);
    step = 12;
    Show(bartenderCamera, false);
    EventManager::InputEnabledEvent();
    co_await WaitUntil([holds] { return holds(std::nullopt); });
    step = 13;
    co_await WaitUntil([holds, drink = bartenderOrderType] { return holds(drink); });
    step = 14;
    Show(bartenderArrow, false);
    co_await WaitForSeconds(0.5f);

    step = 15;  // the table
    EventManager::InputDisableEvent();
    Show(tableCamera, true);
    co_await WaitForSeconds(0.5f);
    step = 16;
    Show(tableArrow, true);
    co_await WaitForSeconds(1.5f);
    step = 17;
    Show(tableCamera, false);
    currentStackIndex = stackIndex();
    EventManager::InputEnabledEvent();
    co_await WaitUntil([this, stackIndex] { return stackIndex() <= currentStackIndex - 1; });
    step = 18;
    Show(tableArrow, false);
    isTutorialOver = true;
    step = 19;
}

}  // namespace bassline
