/*
 * As a scene loads, searches below every root for a level's SceneSystem and for an overlay already
 * in place, and adds a copy of the template only when the first is found and the second is not.
 */
#include "game/debug/debug_overlay.h"

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/debug/test_canvas.h"
#include "game/flow/scene_system.h"

namespace bassline {

void DebugOverlay::OnSceneLoaded(Scene& scene) {
    bool level = false;
    bool hasOverlay = false;
    for (GameObject* root : scene.rootObjects()) {
        if (const SceneSystem* flow = root->GetComponentInChildren<SceneSystem>(true))
            level = level || flow->sceneType == SceneTypes::Game;
        hasOverlay = hasOverlay || root->GetComponentInChildren<TestCanvas>(true) != nullptr;
    }
    // Decided after the whole scan, since the overlay may sit under a later root than the
    // SceneSystem.
    if (!level || hasOverlay) return;
    // A missing or bad template is a content error, reported like any other.
    Instantiate(Template(Engine::Get().content().GetTemplate(TemplateName)));
}

void AddDebugOverlay(Engine& engine) { engine.AddSystem<DebugOverlay>(); }

}  // namespace bassline
