/*
 * Runs a headless engine over a scratch data directory. The constructor prepares that directory
 * where needed, and Start builds the engine from the stored options. Restart ends the engine and
 * calls Start again with the same options and directory, so saved files carry over.
 */
#include "support/test_engine.h"

#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "support/test_types.h"

namespace bassline::test {

std::filesystem::path FixtureContent(const std::string& name) { return std::filesystem::path(BASSLINE_TEST_FIXTURES) / name; }

std::filesystem::path GameContent() { return std::filesystem::path(BASSLINE_SOURCE_DIR) / "content"; }

TestEngine::TestEngine(TestEngineOptions options) : options_(std::move(options)) {
    // The game's own content has the tutorial; fixtures start as they are.
    const bool gameContent = (options_.contentDir.empty() ? DefaultTestContent() : options_.contentDir) == GameContent();
    // Done here and not in Start, so a Restart does not prepare the directory again.
    if (gameContent && !options_.freshPlayer) PrepareDataDir(data_.path());
    Start();
}

TestEngine::~TestEngine() {
    // The pointer is null when `whileClosed` or the following Start threw during a Restart.
    if (engine_) engine_->Quit();
}

void TestEngine::Start() {
    EngineConfig config;
    config.contentDir = options_.contentDir.empty() ? DefaultTestContent() : options_.contentDir;
    config.dataDir = data_.path();
    config.headless = true;
    config.seed = options_.seed;
    engine_ = std::make_unique<Engine>(config);
    if (options_.registerGame) RegisterTestTypes(*engine_);
}

Stepped TestEngine::StepUntil(const std::function<bool()>& done, float seconds) {
    const float start = Time::time();
    while (!done() && Time::time() - start < seconds) Step();
    return {done(), Time::time() - start};
}

GameObject* Find(const std::string& path) { return SceneManager::GetActiveScene().FindByPath(path); }

void TestEngine::LoadFile(const std::string& relativePath) { engine_->scenes().LoadFileNow(relativePath); }

void TestEngine::Restart(const std::function<void()>& whileClosed) {
    engine_->Quit();
    // Destroyed before `whileClosed` runs and before the next engine is built, so the two never
    // exist together.
    engine_.reset();
    if (whileClosed) whileClosed();
    Start();
}

}  // namespace bassline::test
