#pragma once
#include "engine/core/behaviour.h"

namespace bassline {

// The values the game keeps in the preference store: the current level and the settings'
// switches. As it wakes in each scene the music and sound switches are put on the mixer's buses.
class PreferenceManager : public Behaviour {
public:
    static inline Ref<PreferenceManager> instance;

    void Awake() override;

    int CurrentLevel() const;
    void SetCurrentLevel(int targetValue);
    // The level after `level`: one more, and the highest level stays the highest (no wrap to
    // a negative level, read back as level 1). The next-level button and the debug key use it.
    static int NextLevel(int level);
    bool GetMusicStatus() const;
    void SetMusicStatus(int targetValue);
    // The settings tab's other two switches, kept the same way as "Music" ("Sound", "Vibration";
    // 1 when absent, any non-zero value reads as on).
    static bool GetSoundStatus();
    static void SetSoundStatus(int targetValue);
    static bool GetVibrationStatus();
    static void SetVibrationStatus(int targetValue);
};

}  // namespace bassline
