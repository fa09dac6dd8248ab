/*
 * Installs the UI layer in an engine: adds the system that runs it, then registers its component
 * types under their content names.
 */
#include "engine/ui/user_interface.h"

#include "engine/content/component_registry.h"
#include "engine/core/engine_core.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace bassline {

void AddUserInterface(EngineCore& engine) {
    engine.AddSystem<UISystem>();
    // The registry must already be among the engine's systems, since the result is dereferenced
    // unchecked.
    ComponentRegistry& registry = *engine.GetSystem<ComponentRegistry>();
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Canvas>("Canvas");
    registry.Add<Image>("Image");
    registry.Add<Text>("Text");
    registry.Add<Button>("Button");
}

}  // namespace bassline
