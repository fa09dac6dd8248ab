/*
 * Chooses the data folder from the environment, checks or makes it, and hands out the one the
 * running engine uses. PersistentDataPath goes by the engine's DataFolder, not the environment, so
 * that must be provided before it is called.
 */
#include "engine/platform/data_directory.h"

#include <cstdlib>

#include "engine/core/engine_core.h"

namespace bassline {

std::filesystem::path DefaultDataDirectory() {
    // A variable that is set but empty counts as unset, here and below.
    if (const char* dir = std::getenv("BASSLINE_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "bassline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "bassline";
    return std::filesystem::current_path() / "bassline-data";
}

std::string DataFolderProblem(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(folder, ec);
    if (std::filesystem::is_directory(status)) return {};
    if (std::filesystem::exists(status)) return "is not a folder (a file or something else stands there)";
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot be made: " + ec.message();
    return {};
}

std::filesystem::path PersistentDataPath() {
    const std::filesystem::path dir = EngineCore::RequireSystem<DataFolder>().path;
    std::error_code ec;
    // A failure is not reported here: the path is returned either way.
    std::filesystem::create_directories(dir, ec);
    return dir;
}

}  // namespace bassline
