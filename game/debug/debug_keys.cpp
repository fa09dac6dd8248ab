/*
 * Polls five keys each frame and turns a press into a game event, a level change or a switch of
 * the social screens. The checks are independent, so two keys pressed in one frame both act, in
 * the order written.
 */
#include "game/debug/debug_keys.h"

#include <string_view>

#include "engine/input/input.h"
#include "engine/store/preference_store.h"
#include "engine/services/social.h"
#include "game/events/event_manager.h"
#include "game/flow/preference_manager.h"

namespace bassline {
namespace {

// The window names keys in capitals; scripts may write either.
bool Pressed(std::string_view upper, std::string_view lower) { return Input::GetKeyDown(upper) || Input::GetKeyDown(lower); }

}  // namespace

void DebugKeys::Update() {
    if (Pressed("W", "w")) Win();
    if (Pressed("L", "l")) Lose();
    if (Pressed("N", "n")) NextLevel();
    if (Pressed("E", "e")) EndLevel();
    if (Pressed("H", "h")) ToggleSocialScreens();
}

void DebugKeys::Win() { EventManager::WinEvent(); }

void DebugKeys::Lose() { EventManager::LoseEvent(); }

void DebugKeys::NextLevel() {
    // The new level is stored before the scene end is raised, so listeners read the new number.
    // Without a manager it goes straight to PlayerPrefs, where a missing key counts as level 1.
    if (PreferenceManager* preferences = PreferenceManager::instance.get())
        preferences->SetCurrentLevel(PreferenceManager::NextLevel(preferences->CurrentLevel()));
    else
        PlayerPrefs::SetInt("CurrentLevel", PreferenceManager::NextLevel(PlayerPrefs::GetInt("CurrentLevel", 1)));
    EventManager::SceneEndEvent();
}

void DebugKeys::EndLevel() { EventManager::SceneEndEvent(); }

void DebugKeys::ToggleSocialScreens() {
    socialScreensUp = !socialScreensUp;
    Social::SetGameShown(!socialScreensUp);
}

}  // namespace bassline
