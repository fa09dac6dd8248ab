#pragma once
// A real engine for one test: a fresh data directory, the engine's layers registered (and in
// game tests the game's types), stepped with the fixed 1/60 s frame.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "support/scratch_dir.h"

namespace bassline::test {

struct TestEngineOptions {
    std::filesystem::path contentDir;  // empty: DefaultTestContent()
    bool registerGame = true;          // engine layers, and in game tests the game's types
    uint32_t seed = 1;
    // A player's very first run (game tests): the data directory starts empty, so the tutorial
    // plays. Otherwise it starts as PrepareDataDir leaves it.
    bool freshPlayer = false;
};

// Only the engine, without its layers or the game's types; `contentDir` empty: DefaultTestContent().
inline TestEngineOptions EngineOnly(std::filesystem::path contentDir = {}) {
    TestEngineOptions o;
    o.contentDir = std::move(contentDir);
    o.registerGame = false;
    return o;
}

// The engine, its layers (and in game tests the game's types), on another content folder.
inline TestEngineOptions WithContent(std::filesystem::path contentDir) {
    TestEngineOptions o;
    o.contentDir = std::move(contentDir);
    return o;
}

// What StepUntil did: whether the condition held at the end, and the game time it stepped.
struct Stepped {
    bool held = false;
    float seconds = 0;
};

class TestEngine {
public:
    explicit TestEngine(TestEngineOptions options = {});
    ~TestEngine();

    Engine& engine() { return *engine_; }
    Engine* operator->() { return engine_.get(); }
    const std::filesystem::path& dataDir() const { return data_.path(); }

    void Step(int frames = 1) { engine_->StepFrames(frames); }
    void StepSeconds(float seconds) { engine_->StepSeconds(seconds); }
    // Steps one frame at a time until `done` holds (tested before every frame) or `seconds` of
    // game time have passed.
    Stepped StepUntil(const std::function<bool()>& done, float seconds = 60);
    // Loads a scene file below the content folder now (e.g. "scenes/club.json").
    void LoadFile(const std::string& relativePath);
    // Ends this engine and starts another on the same data directory (a restart of the game);
    // `whileClosed` runs in between, as something done to the files while the game is closed.
    void Restart(const std::function<void()>& whileClosed = {});

private:
    TestEngineOptions options_;
    ScratchDir data_;
    std::unique_ptr<Engine> engine_;
    void Start();
};

// The object at this path in the active scene ("Club/Bar/BarRed", say), or null.
GameObject* Find(const std::string& path);
// Its component of type T, or null when there is no such object or component.
template <class T>
T* Find(const std::string& path) {
    GameObject* object = Find(path);
    return object ? object->template GetComponent<T>() : nullptr;
}

// tests/fixtures/<name>: a small content folder made for one group of tests.
std::filesystem::path FixtureContent(const std::string& name);
// The game's own content folder.
std::filesystem::path GameContent();

}  // namespace bassline::test
