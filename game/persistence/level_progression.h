#pragma once
// The level number, saved on every change. Record: currentLevel, int32 LE.
#include <cstdint>

#include "engine/core/event.h"
#include "game/persistence/saveable.h"

namespace bassline {

class LevelProgression : public Saveable {
public:
    std::int32_t currentLevel = 1;
    Event<int> OnCurrentLevelChanged;  // the new level, whenever it is set or loaded

    // Initialize with the asset's name, then load the saved level.
    void OnEnable() override;

    std::int32_t CurrentLevel() const { return currentLevel; }
    // Stores the value as it is, raises OnCurrentLevelChanged, saves.
    void SetCurrentLevel(std::int32_t value);
    void IncreaseLevel();

    void WriteData(BinaryWriter& writer);
    void ReadData(BinaryReader& reader);

    template <class V>
    void Visit(V& v) {
        v("currentLevel", currentLevel);
    }
};

}  // namespace bassline
