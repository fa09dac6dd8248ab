/*
 * Carries out scene changes. LoadScene and LoadSceneAsync only note a request, and ApplyPending
 * later acts on it; LoadNow and LoadFileNow act at once. All of them end in Replace, which tears
 * down the active scene, builds the new one from JSON and activates its objects. Only reading and
 * parsing a file for an asynchronous load happens on a worker thread; the scenes themselves are
 * changed on the calling thread.
 */
#include "engine/scene/scene_manager.h"

#include <future>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/core/debug.h"
#include "engine/core/engine_core.h"
#include "engine/core/world.h"

namespace bassline {

namespace {
// Throws when no manager exists, so the static functions need no null check of their own.
SceneManager& Current() {
    SceneManager* manager = EngineCore::GetSystem<SceneManager>();
    if (!manager) throw std::logic_error("no engine with scenes is running");
    return *manager;
}
}  // namespace

class SceneManager::BackgroundRead {
public:
    // The launch policy is explicit because the default may put the read off until the first wait
    // and run it on the calling thread. The lambda owns its path and display text, so it does not
    // depend on the manager.
    BackgroundRead(std::filesystem::path path, std::string display)
        : json_(std::async(std::launch::async, [path = std::move(path), display = std::move(display)] {
              return Content::ReadJsonFile(path, display);
          })) {}
    // After Take the future is no longer valid and there is nothing to wait for. Otherwise
    // destruction blocks until the read ends.
    ~BackgroundRead() {
        if (json_.valid()) json_.wait();
    }
    BackgroundRead(const BackgroundRead&) = delete;
    BackgroundRead& operator=(const BackgroundRead&) = delete;

    // Does not report a failed read; the error stays stored until Take.
    void Wait() const { json_.wait(); }
    // The parsed file; rethrows a read error here, on the calling thread.
    nlohmann::json Take() { return json_.get(); }

private:
    std::future<nlohmann::json> json_;
};

SceneManager::SceneManager(EngineCore& engine, Content& content) : engine_(engine), content_(content) {}

Scene& SceneManager::activeScene() { return engine_.world().activeScene(); }
Scene& SceneManager::persistentScene() { return engine_.world().persistentScene(); }

// Defined here, where BackgroundRead is a complete type, because the unique_ptr member needs that
// to delete it.
SceneManager::~SceneManager() = default;

// Fetched at the first call and then kept. The separate flag means that even an empty list is
// fetched once.
const std::vector<std::string>& SceneManager::buildList() {
    if (!buildListLoaded_) {
        buildList_ = content_.buildList();
        buildListLoaded_ = true;
    }
    return buildList_;
}

// The last valid request before ApplyPending wins; a bad index is logged and leaves an earlier
// request standing.
void SceneManager::LoadScene(int buildIndex) {
    SceneManager& m = Current();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m.buildList().size())) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    m.pendingIndex_ = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    SceneManager& m = Current();
    auto op = std::make_shared<AsyncOperation>();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m.buildList().size())) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        // Finished at once, so a caller waiting on isDone does not wait forever. A load already
        // under way is not disturbed.
        op->done_ = true;
        op->progress_ = 1;
        return op;
    }
    m.asyncRead_.reset();  // waits for an earlier read still running
    if (m.asyncOp_) m.asyncOp_->done_ = true;  // a newer load replaces it
    m.asyncOp_ = op;
    m.asyncIndex_ = buildIndex;
    m.asyncStage_ = 0;
    const std::filesystem::path path = m.content_.directory() / m.SceneFile(buildIndex);
    const std::string display = m.content_.DisplayPath(m.SceneFile(buildIndex));
    m.asyncRead_ = std::make_unique<BackgroundRead>(path, display);
    return op;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Current().buildList().size()); }

Scene& SceneManager::GetActiveScene() { return Current().activeScene(); }

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object->transform()->root()->gameObject();
    SceneManager& m = Current();
    // Checked before the root test, so a child of a persistent root passes without a warning.
    if (root->scene() == &m.persistentScene()) return;
    if (root != object) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects; '" + object->name + "' stays in its scene");
        return;
    }
    if (Scene* from = root->scene()) from->RemoveRoot(root);
    m.persistentScene().AddRoot(root);
    // Each object stores its own scene, so the whole subtree has to be updated, not just the root.
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->scene_ = &m.persistentScene();
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
}

// An index of -1 turns into a huge size_t, and at() throws instead of reading outside the list.
std::string SceneManager::SceneFile(int buildIndex) { return "scenes/" + buildList().at(static_cast<size_t>(buildIndex)) + ".json"; }

void SceneManager::LoadNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList().size()))
        throw ContentError(content_.DisplayPath("settings.json"), "", "scenes",
                           "no scene with build index " + std::to_string(buildIndex));
    const std::string file = SceneFile(buildIndex);
    const std::string display = content_.DisplayPath(file);
    // The file is read while the arguments are evaluated, before Replace starts, so a read that
    // throws leaves the current scene whole.
    Replace(buildIndex, buildList()[static_cast<size_t>(buildIndex)], display,
            Content::ReadJsonFile(content_.directory() / file, display));
}

void SceneManager::LoadFileNow(const std::string& relativePath) {
    const std::string display = content_.DisplayPath(relativePath);
    // The name is the file name without folder or extension: "scenes/a/b.json" gives "b". Such a
    // scene gets build index -1, as it was not chosen from the build list.
    const std::string name = std::filesystem::path(relativePath).stem().string();
    Replace(-1, name, display, Content::ReadJsonFile(content_.directory() / relativePath, display));
}

void SceneManager::Replace(int buildIndex, const std::string& name, const std::string& display,
                           const nlohmann::json& json) {
    World& world = engine_.world();
    // Destructions already queued are carried out before the unloading is announced.
    world.ProcessDestroys();
    sceneUnloading.Raise(activeScene());
    for (const auto& system : engine_.systems()) system->OnSceneUnloading(activeScene());
    DestroyAll({&activeScene()});

    world.ReplaceActiveScene(std::make_unique<Scene>(buildIndex, name, display));
    // A chosen slot serves one load: it is used and cleared here, so the following load falls back
    // to the scene's name. This comes before the build, so systems and new objects already see the
    // new slot.
    currentSlot_ = nextSlot_.empty() ? name : nextSlot_;
    nextSlot_.clear();
    // The roots exist from here on but are finished only further down, after the systems have
    // accepted the scene in OnSceneBuilt.
    const std::vector<GameObject*> roots = content_.BuildScene(json, display, activeScene());
    try {
        for (const auto& system : engine_.systems()) system->OnSceneBuilt(activeScene());
    } catch (...) {
        // A system refused the content: drop the scene as a failed build would.
        for (GameObject* root : roots) world.DiscardConstruction(root);
        throw;
    }
    for (GameObject* root : roots) {
        const Ref<GameObject> alive(root);
        if (alive) world.FinishConstruction(root);
    }
    for (const auto& system : engine_.systems()) system->OnSceneLoaded(activeScene());
    // Listeners come after the systems here, the reverse of the unloading above, so they find the
    // systems' own loading work done.
    sceneLoaded.Raise(activeScene());
}

void SceneManager::ApplyPending() {
    if (pendingIndex_ >= 0) {
        const int index = pendingIndex_;
        // Cleared before the load, so a request made while the new scene starts is kept for the
        // next call, and a load that throws is not tried again.
        pendingIndex_ = -1;
        // A plain load overrides an asynchronous one. Its handle is marked done so that waiting
        // callers go on; its read is left to finish and is waited for when `asyncRead_` is next
        // reset or destroyed.
        if (asyncOp_) {
            asyncOp_->done_ = true;
            asyncOp_.reset();
        }
        LoadNow(index);
        return;
    }
    if (!asyncOp_) return;
    // Stage 0: the worker reads the file. Stage 1: wait for it. Stage 2: build and activate.
    // Fixed stages keep headless runs identical from run to run.
    switch (asyncStage_++) {
        case 0: asyncOp_->progress_ = 0.1f; break;
        case 1:
            // Blocks when the file is not parsed yet, so the swap falls on the third call however
            // slow the disk is.
            asyncRead_->Wait();
            asyncOp_->progress_ = 0.9f;
            break;
        default: {
            // Both members are emptied before Replace, because a callback of the new scene may
            // start another asynchronous load and needs them free.
            auto op = std::move(asyncOp_);
            const int index = asyncIndex_;
            const auto read = std::move(asyncRead_);
            nlohmann::json json = read->Take();  // rethrows a read error here, on the main thread
            Replace(index, buildList()[static_cast<size_t>(index)], content_.DisplayPath(SceneFile(index)), json);
            op->progress_ = 1;
            op->done_ = true;
        }
    }
}

// Announces the unloading as Replace does, for the active scene only, but destroys the persistent
// scene too and builds nothing in its place.
void SceneManager::UnloadAll() {
    World& world = engine_.world();
    world.ProcessDestroys();
    sceneUnloading.Raise(activeScene());
    for (const auto& system : engine_.systems()) system->OnSceneUnloading(activeScene());
    DestroyAll({&activeScene(), &persistentScene()});
}

void SceneManager::DestroyAll(std::initializer_list<Scene*> scenes) {
    // An OnDestroy may make objects (in the active scene) or queue more destructions, so this
    // goes on until the scenes stay empty.
    World& world = engine_.world();
    for (bool left = true; left;) {
        for (Scene* scene : scenes)
            while (!scene->rootObjects().empty()) world.DestroyNow(scene->rootObjects().back());
        world.ProcessDestroys();
        left = false;
        // All the scenes are checked again, as a callback from one may have added roots to another
        // already emptied.
        for (Scene* scene : scenes) left = left || !scene->rootObjects().empty();
    }
}

}  // namespace bassline
