#include "engine/platform/data_directory.h"

#include <cstdlib>

#include "engine/core/engine_core.h"

namespace bassline {

std::filesystem::path DefaultDataDirectory() {
    if (const char* dir = std::getenv("BASSLINE_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "bassline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "bassline";
    return std::filesystem::current_path() / "bassline-data";
}

std::filesystem::path PersistentDataPath() {
    const std::filesystem::path dir = EngineCore::RequireSystem<DataFolder>().path;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

}  // namespace bassline
