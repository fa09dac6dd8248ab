#include "support/test_types.h"

#include "engine/platform/engine_modules.h"
#include "game/register_game.h"
#include "support/test_engine.h"

namespace bassline::test {

void RegisterTestTypes(Engine& engine) {
    AddEngineModules(engine);
    RegisterGame(engine);
}

std::filesystem::path DefaultTestContent() { return GameContent(); }

}  // namespace bassline::test
