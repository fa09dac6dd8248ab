#pragma once
#include <functional>

#include "engine/runtime/command_line.h"

namespace bassline {

class Engine;

// Runs the game from build index 0: headless with a fixed step, or in a window.
// `setup` registers the game's types and systems on the new engine.
// Returns the process exit status; bad content exits with 2 and a message naming the file.
int RunGame(const CommandLine& commandLine, const std::function<void(Engine&)>& setup);

}  // namespace bassline
