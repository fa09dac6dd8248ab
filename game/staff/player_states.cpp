/*
 * Puts the item in currentBeverage onto the player's tray and settles the pose of an empty-handed
 * player. Stacking updates the list, the slot index and the listeners at once, while the item's
 * jump and its landing event finish later.
 */
#include "game/staff/player_states.h"

#include "engine/core/game_object.h"
#include "engine/platform/haptics.h"
#include "engine/tween/tween.h"
#include "game/carry/beverage_item.h"
#include "game/events/gameplay_events.h"
#include "game/player/player_movement.h"
#include "game/staff/worker_state_manager.h"

namespace bassline {
namespace {
constexpr float kJumpHeight = 0.5f;
constexpr float kJumpDuration = 0.3f;
}  // namespace

void PlayerIdleState::EnterState(WorkerStateManager& worker) {
    // A player still carrying something keeps the stack pose.
    if (worker.stackedBeverages.empty() && worker.playerMovement)
        worker.playerMovement->_playerAnimType = PlayerAnimType::standard;
}

void PlayerStackState::EnterState(WorkerStateManager& worker) {
    BeverageItem* item = worker.currentBeverage.get();
    if (!item) return;
    // The front item can speak for the whole tray because each new item passes this check. It
    // comes before the full check, so an item of another family can replace a full tray.
    if (!worker.stackedBeverages.empty() && worker.stackedBeverages.front() &&
        !SameItemFamily(worker.stackedBeverages.front()->orderType, item->orderType))
        worker.RemoveAllBeverages();
    if (worker.IsStackFull()) return;

    if (PlayerMovement* movement = worker.playerMovement.get()) {
        movement->_playerAnimType = PlayerAnimType::stack;
        movement->AnimationCaster(PlayerAnimType::stack);
    }
    worker.stackedBeverages.emplace_back(item);
    item->transform()->SetParent(worker.transform(), true);
    const size_t slot = static_cast<size_t>(worker.currentStackIndex);
    if (slot >= worker.stackPositions.size()) worker.stackPositions = worker.GetStackPositions();
    const Vector3 target = worker.stackPositions[slot];
    // The landing is raised when the 0.3 s jump ends, the tray change below straight away.
    Tween::LocalJump(item->transform(), target, kJumpHeight, 1, kJumpDuration).OnComplete([] {
        GameplayEvents::OnItemLanded.Raise();
    });
    worker.currentStackIndex += 1;
    Haptics::LightImpact();
    GameplayEvents::OnTrayCountChanged.Raise(item->orderType, +1);
}

}  // namespace bassline
