/*
 * Adds the flow behaviours to the component registry, each under its class name. The strings are
 * separate literals, so renaming a class in C++ does not change the name it is registered by.
 */
#include "game/flow/register_flow.h"

#include "engine/content/component_registry.h"
#include "game/flow/game_manager.h"
#include "game/flow/preference_manager.h"
#include "game/flow/scene_canvas_manager.h"
#include "game/flow/scene_system.h"
#include "game/flow/test_scene_loader.h"

namespace bassline {

void RegisterFlow(ComponentRegistry& registry) {
    registry.Add<GameManager>("GameManager");
    registry.Add<PreferenceManager>("PreferenceManager");
    registry.Add<SceneCanvasManager>("SceneCanvasManager");
    registry.Add<SceneSystem>("SceneSystem");
    registry.Add<TestSceneLoader>("TestSceneLoader");
}

}  // namespace bassline
