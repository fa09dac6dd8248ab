/*
 * Keeps the level number and the music switch in PlayerPrefs and goes to the store on every call,
 * with no cached copy. With nothing stored, the level reads as 1 and the music as on.
 */
#include "game/frame/preference_manager.h"

#include "engine/platform/preference_store.h"
#include "game/frame/manager_registration.h"

namespace bassline {
namespace {
constexpr const char* kCurrentLevel = "CurrentLevel";
constexpr const char* kMusic = "Music";
}  // namespace

void PreferenceManager::Awake() { RegisterKeepFirst(instance, this); }

int PreferenceManager::CurrentLevel() const { return PlayerPrefs::GetInt(kCurrentLevel, 1); }
void PreferenceManager::SetCurrentLevel(int targetValue) { PlayerPrefs::SetInt(kCurrentLevel, targetValue); }
// Any non-zero value reads as on, so 2 means the same as 1.
bool PreferenceManager::GetMusicStatus() const { return PlayerPrefs::GetInt(kMusic, 1) != 0; }
void PreferenceManager::SetMusicStatus(int targetValue) { PlayerPrefs::SetInt(kMusic, targetValue); }

}  // namespace bassline
