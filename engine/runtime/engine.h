#pragma once
// The engine instance: configuration, the frame loop over every layer, and the services the
// engine owns (content, scenes, preferences). It sits above the layers it drives; the layers
// themselves reach the running engine through EngineCore. One engine runs at a time; tests
// build a fresh one per test.
#include <filesystem>
#include <memory>

#include "engine/core/engine_core.h"
#include "engine/platform/data_directory.h"

namespace bassline {

class ComponentRegistry;
class Content;
class PreferenceStore;
class SceneManager;

struct EngineConfig {
    std::filesystem::path contentDir;  // holds settings.json, scenes/, templates/, assets/
    std::filesystem::path dataDir;     // kept state; empty: the platform's data directory
    bool headless = true;
    float fixedDeltaTime = 1.0f / 60.0f;
    uint32_t seed = 0;
};

class Engine : public EngineCore {
public:
    explicit Engine(EngineConfig config);
    ~Engine() override;

    static Engine& Get();
    static bool Exists();

    const EngineConfig& config() const { return config_; }
    const std::filesystem::path& dataDir() const { return dataFolder_.path; }
    SceneManager& scenes() { return *scenes_; }
    Content& content() { return *content_; }
    ComponentRegistry& registry();
    PreferenceStore& preferences() { return *preferences_; }

    // One frame of `dt` seconds of unscaled time.
    void Step(float dt);
    void Step() { Step(config_.fixedDeltaTime); }
    void StepFrames(int64_t frames) {
        for (int64_t i = 0; i < frames; ++i) Step();
    }
    void StepSeconds(double seconds);
    void Quit();  // OnApplicationQuit everywhere, then systems' OnQuit, then the preferences
    void Hide() override;  // the systems, then a preference write still waiting
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    // A system that could not deliver what the run was asked for (a file written at quit) says
    // so, with the reason on stderr; the program then exits with 1.
    void MarkRunFailed() { runFailed_ = true; }
    bool runFailed() const { return runFailed_; }

private:
    EngineConfig config_;
    DataFolder dataFolder_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<SceneManager> scenes_;
    bool quitRequested_ = false;
    bool quitDone_ = false;
    bool runFailed_ = false;
};

}  // namespace bassline
