#pragma once
// The build list and scene changes. A scene change asked for during a frame happens at the
// end of that frame; an asynchronous load reads the file in the background and replaces the
// current scene a couple of frames later.
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/scene.h"

namespace bassline {

class Content;
class EngineCore;

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager {
public:
    SceneManager(EngineCore& engine, Content& content);
    ~SceneManager();

    // Replaces the current scene at the end of this frame.
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static int sceneCountInBuildSettings();
    static Scene& GetActiveScene();
    static int activeSceneIndex() { return GetActiveScene().buildIndex(); }
    // Keeps the object's root across scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    Scene& activeScene();
    Scene& persistentScene();
    const std::vector<std::string>& buildList();

    // Loads now, outside the frame (start-up, tests). Throws ContentError on bad content.
    void LoadNow(int buildIndex);
    void LoadFileNow(const std::string& relativePath);  // a scene file below the content folder
    // Applies a pending change; called by the frame loop after destructions.
    void ApplyPending();
    bool hasPendingChange() const { return pendingIndex_ >= 0 || asyncOp_ != nullptr; }
    // Destroys every scene object, the persistent set included (shutdown).
    void UnloadAll();

    // The save slot of the next scene to load; by default the scene's name.
    void SetNextSlot(std::string slot) { nextSlot_ = std::move(slot); }
    const std::string& currentSlot() const { return currentSlot_; }

    Event<Scene&> sceneLoaded;     // after creation and activation, before first frames
    Event<Scene&> sceneUnloading;  // before the objects are destroyed

private:
    class BackgroundRead;  // a scene file read and parsed on a worker thread

    void Replace(int buildIndex, const std::string& name, const std::string& display, const nlohmann::json& json);
    std::string SceneFile(int buildIndex);
    // Destroys every object of these scenes with its callbacks, including objects made meanwhile.
    void DestroyAll(std::initializer_list<Scene*> scenes);

    EngineCore& engine_;
    Content& content_;
    std::vector<std::string> buildList_;
    bool buildListLoaded_ = false;
    int pendingIndex_ = -1;
    // Asynchronous load: the file is read and parsed on a worker thread.
    std::shared_ptr<AsyncOperation> asyncOp_;
    int asyncIndex_ = -1;
    int asyncStage_ = 0;
    std::unique_ptr<BackgroundRead> asyncRead_;
    std::string nextSlot_;
    std::string currentSlot_;
};

}  // namespace bassline
