/*
 * Start collects the scene's unlockables and starts a routine that polls their states until all
 * are bought, then raises the win event.
 */
#include "game/growth/level_win_checker.h"

#include "engine/core/scene.h"
#include "game/events/event_manager.h"
#include "game/growth/unlockable.h"
#include "game/utility/constant_container.h"

namespace bassline {

void LevelWinChecker::Start() {
    unlockables.clear();
    for (Unlockable* u : Scene::FindObjectsOfType<Unlockable>(true)) unlockables.emplace_back(u);
    StartCoroutine(CheckAll());
}

int32_t LevelWinChecker::UnlockedCount() const {
    int32_t count = 0;
    for (const Ref<Unlockable>& u : unlockables)
        if (u && u->attachedUnlockType == EUnlockType::Unlocked) ++count;
    return count;
}

// References that have become null are skipped, so a destroyed unlockable cannot hold up the win.
bool LevelWinChecker::AllUnlocked() const {
    if (unlockables.empty()) return false;
    for (const Ref<Unlockable>& u : unlockables)
        if (u && u->attachedUnlockType != EUnlockType::Unlocked) return false;
    return true;
}

Routine LevelWinChecker::CheckAll() {
    while (!AllUnlocked()) co_await WaitForSeconds(kPollInterval);
    // Set before the event, so listeners already see the win recorded.
    hasRaisedWin = true;
    EventManager::WinEvent();
}

}  // namespace bassline
