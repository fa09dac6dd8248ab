/*
 * Remembers in didWin whether the latest of the win and lose events was a win. Awake subscribes to
 * both events and OnDisable unsubscribes, so the static event lists do not keep a handler for a
 * disabled manager.
 */
#include "game/flow/game_manager.h"

#include "engine/input/input.h"
#include "game/events/event_manager.h"
#include "game/utility/manager_registration.h"

namespace bassline {

void GameManager::Awake() {
    RegisterKeepFirst(instance, this);
    EventSetter(true);
    Input::multiTouchEnabled = false;  // one touch at a time
}

void GameManager::OnDisable() { EventSetter(false); }

// The handlers are already subscribed by now, so a win raised between Awake and Start is cleared
// here.
void GameManager::Start() { didWin = false; }

void GameManager::EventSetter(bool enable) {
    if (enable) {
        EventManager::OnWin.Add(this, &GameManager::WinGameManager);
        EventManager::OnLose.Add(this, &GameManager::LoseGameManager);
    } else {
        EventManager::OnWin.Remove(this, &GameManager::WinGameManager);
        EventManager::OnLose.Remove(this, &GameManager::LoseGameManager);
    }
}

void GameManager::WinGameManager() { didWin = true; }
void GameManager::LoseGameManager() { didWin = false; }

}  // namespace bassline
