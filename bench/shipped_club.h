// The shipped club loaded in a headless engine with a data directory of its own, not yet
// stepped, so a benchmark can open parts of it before its first frame. `prepare`, when given,
// writes into the fresh data directory before the engine starts (kept progress, say).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/engine.h"
#include "engine/runtime/engine_modules.h"
#include "engine/scene/scene_manager.h"
#include "game/register_game.h"

namespace bassline {

struct ShippedClub {
    explicit ShippedClub(const std::string& name,
                         const std::function<void(const std::filesystem::path&)>& prepare = nullptr)
        : dataDir(std::filesystem::temp_directory_path() / ("bassline-" + name + "-bench")) {
        std::filesystem::remove_all(dataDir);
        if (prepare) {
            std::filesystem::create_directories(dataDir);
            prepare(dataDir);
        }
        EngineConfig config;
        config.contentDir = std::filesystem::path(BASSLINE_SOURCE_DIR) / "content";
        config.dataDir = dataDir;
        config.headless = true;
        engine = std::make_unique<Engine>(config);
        AddEngineModules(*engine);
        RegisterGame(*engine);
        engine->scenes().LoadFileNow("scenes/club.json");
    }
    ~ShippedClub() {
        engine.reset();  // its last kept-field write first
        std::filesystem::remove_all(dataDir);
    }
    ShippedClub(const ShippedClub&) = delete;
    ShippedClub& operator=(const ShippedClub&) = delete;

    std::filesystem::path dataDir;
    std::unique_ptr<Engine> engine;
};

}  // namespace bassline
