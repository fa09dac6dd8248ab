#include "game/flow/scene_system.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/core/debug.h"
#include "engine/runtime/engine.h"
#include "engine/store/kept_fields_store.h"
#include "engine/store/preference_store.h"
#include "engine/scene/scene_manager.h"
#include "game/events/event_manager.h"
#include "game/flow/preference_manager.h"
#include "game/utility/manager_registration.h"

namespace bassline {
namespace {

// Kept fields (money, lock states, upgrade levels, the tutorial flag) are kept per level
// played: a restarted level comes back as it was left, the next level starts from its
// designer values, even when levels share a scene file.
void NameLevelSlot(int buildIndex) {
    PreferenceManager* preferences = PreferenceManager::instance.get();
    if (!preferences || buildIndex < 0 || buildIndex >= SceneManager::sceneCountInBuildSettings()) return;
    Engine::Get().scenes().SetNextSlot("level-" + std::to_string(preferences->CurrentLevel()));
}

// The level number of a slot named by NameLevelSlot ("level-12" is 12); 0 for any other slot.
int64_t LevelOfSlot(std::string_view slot) {
    constexpr std::string_view prefix = "level-";
    if (!slot.starts_with(prefix) || slot.size() == prefix.size() || slot.size() > prefix.size() + 10) return 0;
    int64_t level = 0;
    for (const char c : slot.substr(prefix.size())) {
        if (c < '0' || c > '9') return 0;
        level = level * 10 + (c - '0');
    }
    return level;
}

// Levels only go up, so a level once left is never played again: when level N starts, the
// kept fields of the levels before it go, and the file stays the size of one level. Only once
// the level number is on the disk, though: while its write waits (a full disk), the next start
// reads the old number and must find that level as it was left, won.
void ForgetPassedLevels() {
    KeptFieldsStore* store = Engine::GetSystem<KeptFieldsStore>();
    const int64_t level = LevelOfSlot(Engine::Get().scenes().currentSlot());
    if (!store || level <= 1 || !Engine::Get().preferences().IsWritten()) return;
    store->ForgetSlots([level](const std::string& slot) {
        const int64_t passed = LevelOfSlot(slot);
        return passed >= 1 && passed < level;
    });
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

void SceneSystem::Start() {
    if (sceneType == SceneTypes::Game) ForgetPassedLevels();
    SceneLoader();
}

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
    return 2 + ((level - 1) % levelScenes);  // C++ % truncates, its sign follows level - 1
}

void SceneSystem::LoadLevel() {
    if (interstitialLoadingScene) {
        StartCoroutine(LoadGameScene());
    } else {
        const int index = SceneToLoad();
        NameLevelSlot(index);
        SceneManager::LoadScene(index);
    }
}

void SceneSystem::SceneEndSceneSystem() { LoadLevel(); }

void SceneSystem::RestartGame() { LoadLevel(); }

Routine SceneSystem::LoadLoadingScene() {
    co_await WaitForSeconds(1.0f);
    SceneManager::LoadScene(1);
}

Routine SceneSystem::LoadGameScene() {
    co_await WaitForSeconds(0.5f);
    const int index = SceneToLoad();
    NameLevelSlot(index);
    auto operation = SceneManager::LoadSceneAsync(index);
    while (operation->progress() < 1.0f) {
        loadingProgress = operation->progress();
        co_await EndOfFrame();
    }
}

}  // namespace bassline
