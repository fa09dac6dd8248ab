/*
 * Moves the game from scene to scene according to sceneType: a logo scene waits and loads the
 * loading scene, a loading scene waits and loads a level, and a level scene raises the scene start
 * event. Awake subscribes to the scene end event and OnDisable unsubscribes. When that event is
 * raised, or RestartGame is called, LoadLevel picks the scene from the stored level number.
 */
#include "game/frame/scene_system.h"

#include <string>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/core/debug.h"
#include "engine/platform/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/frame/event_manager.h"
#include "game/frame/manager_registration.h"
#include "game/frame/preference_manager.h"

namespace bassline {
namespace {

// Kept fields (money, lock states, upgrade levels, the tutorial flag) are kept per level
// played: a restarted level comes back as it was left, the next level starts from its
// designer values, even when levels share a scene file.
void NameLevelSlot(int buildIndex) {
    PreferenceManager* preferences = PreferenceManager::instance.get();
    // In these cases no slot is named, and the caller still goes on to load the scene.
    if (!preferences || buildIndex < 0 || buildIndex >= SceneManager::sceneCountInBuildSettings()) return;
    Engine::Get().scenes().SetNextSlot("level-" + std::to_string(preferences->CurrentLevel()));
}

}  // namespace

void SceneSystem::RequireBuildList() {
    const int scenes = SceneManager::sceneCountInBuildSettings();
    if (scenes >= 3) return;
    throw ContentError(Engine::Get().content().DisplayPath("settings.json"), "", "scenes",
                       "the build needs a logo, a loading and at least one level scene; it lists " +
                           std::to_string(scenes));
}

void SceneSystem::Awake() {
    RegisterKeepFirst(instance, this);
    SetEvents(true);
}

void SceneSystem::OnDisable() { SetEvents(false); }

void SceneSystem::Start() { SceneLoader(); }

void SceneSystem::SetEvents(bool enable) {
    if (enable)
        EventManager::OnSceneEnd.Add(this, &SceneSystem::SceneEndSceneSystem);
    else
        EventManager::OnSceneEnd.Remove(this, &SceneSystem::SceneEndSceneSystem);
}

void SceneSystem::SceneLoader() {
    switch (sceneType) {
        case SceneTypes::Logo: StartCoroutine(LoadLoadingScene()); break;
        case SceneTypes::Loading: StartCoroutine(LoadGameScene()); break;
        case SceneTypes::Game: EventManager::SceneStartEvent(); break;
        case SceneTypes::None: break;
    }
}

int SceneSystem::SceneToLoad() const {
    if (singleSceneGame) return 2;
    // The first two entries are the logo and the loading scene, so a list of 5 leaves 3 levels.
    const int levelScenes = SceneManager::sceneCountInBuildSettings() - 2;
    if (levelScenes < 1) {
        Debug::LogError("The build list needs a logo, a loading and at least one level scene");
        return 2;
    }
    PreferenceManager* preferences = PreferenceManager::instance.get();
    if (!preferences) {
        Debug::LogError("No PreferenceManager in this scene; loading the first level");
        return 2;
    }
    const int level = preferences->CurrentLevel();
    // With 3 level scenes, levels 1, 2 and 3 give indices 2, 3 and 4, and level 4 gives 2 + 3 % 3
    // = 2 again. The stored level can so keep rising while the scenes repeat.
    return 2 + ((level - 1) % levelScenes);  // C++ % truncates, its sign follows level - 1
}

void SceneSystem::LoadLevel() {
    // This way the load waits half a second and runs asynchronously with loadingProgress updated;
    // the other branch loads at once.
    if (interstitialLoadingScene) {
        StartCoroutine(LoadGameScene());
    } else {
        const int index = SceneToLoad();
        // The slot name is for the next scene, so it has to be set before the load is requested.
        NameLevelSlot(index);
        SceneManager::LoadScene(index);
    }
}

void SceneSystem::SceneEndSceneSystem() { LoadLevel(); }

// Takes the same path as the end of a scene. Whether the same level or another one comes up
// depends on the level number stored by then.
void SceneSystem::RestartGame() { LoadLevel(); }

Routine SceneSystem::LoadLoadingScene() {
    co_await WaitForSeconds(1.0f);
    SceneManager::LoadScene(1);
}

Routine SceneSystem::LoadGameScene() {
    co_await WaitForSeconds(0.5f);
    // The level is read after the wait, so a change stored during that half second still counts.
    const int index = SceneToLoad();
    NameLevelSlot(index);
    auto operation = SceneManager::LoadSceneAsync(index);
    // The loop stops once progress reaches 1, so the last value written to loadingProgress is
    // below 1.
    while (operation->progress() < 1.0f) {
        loadingProgress = operation->progress();
        co_await EndOfFrame();
    }
}

}  // namespace bassline
