#pragma once
#include <filesystem>
#include <string>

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

// Makes the data folder when it is not there yet; what stands in the way of keeping anything in
// it ("is a file, not a folder", "cannot be made: ..."), or empty when it is a folder.
std::string DataFolderProblem(const std::filesystem::path& folder);

}  // namespace bassline
