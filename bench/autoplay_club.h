// The shipped game as the program runs it headless with `--autoplay`, from the logo scene into
// the first club, with a returning player's kept fields written first: the tutorial over and
// the club bought as far as asked (nothing beyond its design, the tables and the dance floor,
// or every pad). The club's win check is switched off before its first frame, so the grown
// club is never won: no win panel takes the autoplay on to the next level, and it plays the
// same club for as long as it is stepped.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_modules.h"
#include "engine/store/kept_fields_store.h"
#include "engine/scene/scene_manager.h"
#include "game/autoplay/autoplay.h"
#include "game/flow/scene_system.h"
#include "game/growth/level_win_checker.h"
#include "game/register_game.h"
#include "support/game/opened_club.h"

namespace bassline {

enum class ClubGrowth { Empty, Opened, Full };

inline const char* ClubGrowthName(ClubGrowth growth) {
    return growth == ClubGrowth::Empty ? "empty" : growth == ClubGrowth::Opened ? "opened" : "full";
}

// Kept fields of a returning player whose first club is bought as far as `growth`.
inline void WriteReturningPlayer(const std::filesystem::path& dataDir, ClubGrowth growth) {
    nlohmann::json store{{"version", KeptFieldsStore::Version}, {"slots", nlohmann::json::object()}};
    store["slots"][KeptFieldsStore::AllLevelsSlot]["Tutorial"]["Tutorial"]["isTutorialOver"] = true;
    std::ofstream(dataDir / KeptFieldsStore::FileName) << store.dump();
    if (growth == ClubGrowth::Opened) test::WriteOpenedClub(dataDir);
    if (growth == ClubGrowth::Full) test::WriteGrownClub(dataDir);
}

// The level's win check off before the level's first frame.
class KeepTheClubOpen : public EngineSystem {
public:
    void OnSceneLoaded(Scene&) override {
        for (LevelWinChecker* checker : Scene::FindObjectsOfType<LevelWinChecker>(true)) checker->SetEnabled(false);
    }
};

struct AutoplayClub {
    static constexpr int kClubBuildIndex = 2;  // after the logo and the loading scene

    AutoplayClub(const std::string& name, ClubGrowth growth, uint32_t seed = 1)
        : dataDir(std::filesystem::temp_directory_path() /
                  ("bassline-" + name + "-" + ClubGrowthName(growth) + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        WriteReturningPlayer(dataDir, growth);
        EngineConfig config;
        config.contentDir = std::filesystem::path(BASSLINE_SOURCE_DIR) / "content";
        config.dataDir = dataDir;
        config.headless = true;
        config.seed = seed;
        engine = std::make_unique<Engine>(config);
        AddEngineModules(*engine);
        RegisterGame(*engine);
        SceneSystem::RequireBuildList();
        engine->AddSystem<KeepTheClubOpen>();
        AddAutoplay(*engine);
        engine->scenes().LoadNow(0);
    }
    ~AutoplayClub() {
        engine->Quit();
        engine.reset();  // its last kept-field write first
        std::filesystem::remove_all(dataDir);
    }
    AutoplayClub(const AutoplayClub&) = delete;
    AutoplayClub& operator=(const AutoplayClub&) = delete;

    // Through the logo and the loading scene into the club (at most ten game seconds).
    bool StepIntoTheClub() {
        while (SceneManager::activeSceneIndex() != kClubBuildIndex && engine->time().time < 10) engine->Step();
        return SceneManager::activeSceneIndex() == kClubBuildIndex;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<Engine> engine;
};

}  // namespace bassline
