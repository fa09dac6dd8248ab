#pragma once
#include <filesystem>

namespace bassline {

// Where the game's content lives when no folder is named: beside the program as installed
// (`<program's folder>/../share/bassline/content`, so an installed, unpacked or moved copy finds
// its own), else, for a build made in a checkout, that checkout's `content/`. When neither is
// there, the installed place, so the error names where it was looked for.
std::filesystem::path DefaultContentDirectory();

// The folder the running program was started from (empty when the system does not say).
std::filesystem::path ProgramDirectory();

}  // namespace bassline
