#pragma once
// What a TestEngine registers when asked to: the engine's layers, and in game tests the game's
// own types as well. Engine tests and game tests link different definitions, so test programs
// of the engine link no game code.
#include <filesystem>

namespace bassline {
class Engine;
namespace test {
void RegisterTestTypes(Engine& engine);
// The content folder a TestEngine opens when none is named: a small fixture of the engine's
// own in engine tests, the game's content/ in game tests.
std::filesystem::path DefaultTestContent();
}  // namespace test
}  // namespace bassline
