/*
 * Sets up tests of the whole game: engine modules first, then the game's own registrations, its
 * content, and kept fields that mark the tutorial as done.
 */
#include "support/test_types.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/runtime/engine_modules.h"
#include "engine/store/kept_fields_store.h"
#include "game/register_game.h"
#include "support/test_engine.h"

namespace bassline::test {

void RegisterTestTypes(Engine& engine) {
    AddEngineModules(engine);
    RegisterGame(engine);
}

std::filesystem::path DefaultTestContent() { return GameContent(); }

void PrepareDataDir(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / KeptFieldsStore::FileName;
    nlohmann::json store = {{"version", KeptFieldsStore::Version}, {"slots", nlohmann::json::object()}};
    if (std::ifstream in(file); in) store = nlohmann::json::parse(in);
    // Indexing creates missing levels as null, where contains finds nothing, so a new store goes
    // on to the write.
    nlohmann::json& shared = store["slots"][KeptFieldsStore::AllLevelsSlot]["Tutorial"]["Tutorial"];
    // Only the key's presence counts: a stored false stays too.
    if (shared.contains("isTutorialOver")) return;  // a test's own choice stands
    shared["isTutorialOver"] = true;
    std::ofstream(file) << store.dump(1) << "\n";
}

}  // namespace bassline::test
