/*
 * Keeps the level number in step with its save file: enabling the asset loads it, while a set
 * stores the value, announces it and then saves it.
 */
#include "game/persistence/level_progression.h"

#include <limits>

#include "engine/core/debug.h"

namespace bassline {

void LevelProgression::OnEnable() {
    Initialize(assetName());
    try {
        Load([this](BinaryReader& reader) { ReadData(reader); });
    } catch (const std::exception& e) {
        Debug::LogError("Could not load " + SaveName() + ": " + e.what());
    }
}

void LevelProgression::SetCurrentLevel(std::int32_t value) {
    currentLevel = value;
    OnCurrentLevelChanged.Raise(currentLevel);
    try {
        // Listeners have already heard the new level by now, so a failed save is only logged and
        // the level in memory stays changed.
        Save([this](BinaryWriter& writer) { WriteData(writer); });
    } catch (const std::exception& e) {
        Debug::LogError("Could not save " + SaveName() + ": " + e.what());
    }
}

void LevelProgression::IncreaseLevel() {
    // A 32-bit sum would wrap at the top; the level stays there instead.
    if (currentLevel == std::numeric_limits<std::int32_t>::max()) return SetCurrentLevel(currentLevel);
    SetCurrentLevel(currentLevel + 1);
}

void LevelProgression::WriteData(BinaryWriter& writer) { writer.Write(currentLevel); }

void LevelProgression::ReadData(BinaryReader& reader) {
    // If this read throws, the old level stays and no event is raised.
    currentLevel = reader.ReadInt32();
    OnCurrentLevelChanged.Raise(currentLevel);
}

}  // namespace bassline
