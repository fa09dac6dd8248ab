#pragma once
#include "engine/core/behaviour.h"
#include "game/flow/scene_types.h"

namespace bassline {

// What each scene does on its first frame: the logo moves on to the loading scene, the loading
// scene loads the stored level, a level announces its start. Reloads the level when it ends.
class SceneSystem : public Behaviour {
public:
    static inline Ref<SceneSystem> instance;

    bool interstitialLoadingScene = false;
    bool singleSceneGame = false;
    float loadingProgress = 0;
    SceneTypes sceneType = SceneTypes::None;

    void Awake() override;
    void OnDisable() override;
    void Start() override;

    // The build must hold a logo, a loading and at least one level scene; the program checks
    // it at start (a ContentError naming settings.json), since with fewer the level formula has
    // no level to choose and the game would sit on the logo for ever.
    static void RequireBuildList();

    void SetEvents(bool enable);
    void SceneLoader();
    int SceneToLoad() const;
    void LoadLevel();
    void SceneEndSceneSystem();
    void RestartGame();

    Routine LoadLoadingScene();
    Routine LoadGameScene();

    template <class V>
    void Visit(V& v) {
        v("interstitialLoadingScene", interstitialLoadingScene);
        v("singleSceneGame", singleSceneGame);
        v("loadingProgress", loadingProgress);
        v("sceneType", sceneType);
    }
};

}  // namespace bassline
