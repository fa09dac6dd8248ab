#include "game/flow/preference_manager.h"

#include <limits>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/store/preference_store.h"
#include "game/utility/manager_registration.h"

namespace bassline {
namespace {
// These strings are the stored keys: after changing one, values saved under the old key are no
// longer found and the defaults apply.
constexpr const char* kCurrentLevel = "CurrentLevel";
constexpr const char* kMusic = "Music";
constexpr const char* kSound = "Sound";
constexpr const char* kVibration = "Vibration";
}  // namespace

void PreferenceManager::Awake() {
    RegisterKeepFirst(instance, this);
    // The stored switches hold from the first sound of every scene (the logo's too), before the
    // display shows them.
    SetBusMuted(AudioBus::Music, !GetMusicStatus());
    SetBusMuted(AudioBus::Effects, !GetSoundStatus());
}

// Although const, this can write to the store. A stored -3 logs the warning, is replaced by 1 and
// returns 1; a stored 7 is returned untouched.
int PreferenceManager::CurrentLevel() const {
    const int level = PlayerPrefs::GetInt(kCurrentLevel, 1);
    if (level >= 1) return level;
    // Damaged or edited: a level below 1 would choose the loading scene (which then reloads
    // itself). It reads as level 1, stored back so the warning is given once.
    Debug::LogWarning("Preference \"" + std::string(kCurrentLevel) + "\" is " + std::to_string(level) +
                      ", not a level; level 1 is played");
    PlayerPrefs::SetInt(kCurrentLevel, 1);
    return 1;
}
// Stores the value as given; a level below 1 is put right by the next CurrentLevel call.
void PreferenceManager::SetCurrentLevel(int targetValue) { PlayerPrefs::SetInt(kCurrentLevel, targetValue); }
// The comparison comes before the addition because signed overflow is undefined in C++. Level 4
// gives 5.
int PreferenceManager::NextLevel(int level) { return level < std::numeric_limits<int>::max() ? level + 1 : level; }
bool PreferenceManager::GetMusicStatus() const { return PlayerPrefs::GetInt(kMusic, 1) != 0; }
void PreferenceManager::SetMusicStatus(int targetValue) { PlayerPrefs::SetInt(kMusic, targetValue); }
bool PreferenceManager::GetSoundStatus() { return PlayerPrefs::GetInt(kSound, 1) != 0; }
void PreferenceManager::SetSoundStatus(int targetValue) { PlayerPrefs::SetInt(kSound, targetValue); }
bool PreferenceManager::GetVibrationStatus() { return PlayerPrefs::GetInt(kVibration, 1) != 0; }
void PreferenceManager::SetVibrationStatus(int targetValue) { PlayerPrefs::SetInt(kVibration, targetValue); }

}  // namespace bassline
