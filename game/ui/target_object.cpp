/*
 * On its first frame, hands its object to the scene's display, if one is found.
 */
#include "game/ui/target_object.h"

#include "engine/core/scene.h"
#include "game/ui/ui_manager.h"

namespace bassline {

void TargetObject::Start() {
    if (UIManager* display = Scene::FindObjectOfType<UIManager>()) display->AddTargetIndicator(gameObject());
}

}  // namespace bassline
