#include "game/flow/scene_canvas_manager.h"

#include "engine/core/debug.h"
#include "game/flow/test_scene_loader.h"

namespace bassline {

void SceneCanvasManager::Start() {
    if (!nextButton) return;
    nextButton->onClick.AddListener([] {
        // The loader is looked up at click time: it may arrive or go after this scene started.
        if (TestSceneLoader* loader = TestSceneLoader::Instance()) {
            loader->LoadNextScene();
        } else {
            Debug::LogWarning("SceneCanvasManager: no TestSceneLoader to load the next scene");
        }
    });
}

}  // namespace bassline
