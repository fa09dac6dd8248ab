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
// What a test's data directory holds before the game's own content first runs in it: nothing in
// engine tests; in game tests a player past the first run's tutorial (kept once for all levels),
// so tests of other things play the club at once. Added to kept fields already there, unless they
// say otherwise.
void PrepareDataDir(const std::filesystem::path& dataDir);
}  // namespace test
}  // namespace bassline
