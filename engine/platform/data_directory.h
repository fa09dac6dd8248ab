#pragma once
#include <filesystem>

namespace bassline {

// Where kept state lives: $BASSLINE_DATA_DIR, else $XDG_DATA_HOME/bassline, else
// ~/.local/share/bassline.
std::filesystem::path DefaultDataDirectory();

// The running engine's data folder, as the engine provides it to the layers below it
// (EngineCore::GetSystem<DataFolder>()).
struct DataFolder {
    std::filesystem::path path;
};

// The running engine's data directory, created on first use.
std::filesystem::path PersistentDataPath();

}  // namespace bassline
