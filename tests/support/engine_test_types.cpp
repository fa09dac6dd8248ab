/*
 * Sets up tests of the engine alone: its modules, the engine fixture content and an untouched data
 * directory.
 */
#include "support/test_types.h"

#include "engine/runtime/engine_modules.h"
#include "support/test_engine.h"

namespace bassline::test {

void RegisterTestTypes(Engine& engine) { AddEngineModules(engine); }

std::filesystem::path DefaultTestContent() { return FixtureContent("engine"); }

void PrepareDataDir(const std::filesystem::path&) {}

}  // namespace bassline::test
