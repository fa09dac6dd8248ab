#pragma once
#include "engine/core/behaviour.h"

namespace bassline {

// The two values the game keeps in the preference store: the current level and the music switch.
class PreferenceManager : public Behaviour {
public:
    static inline Ref<PreferenceManager> instance;

    void Awake() override;

    int CurrentLevel() const;
    void SetCurrentLevel(int targetValue);
    bool GetMusicStatus() const;
    void SetMusicStatus(int targetValue);
};

}  // namespace bassline
