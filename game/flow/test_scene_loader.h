#pragma once
#include "game/utility/singleton.h"

namespace bassline {

// Steps through the build list in order (test scenes); survives scene loads.
class TestSceneLoader : public PersistentSingleton<TestSceneLoader> {
public:
    void LoadNextScene() { SceneManager::LoadScene(SceneManager::activeSceneIndex() + 1); }
};

}  // namespace bassline
