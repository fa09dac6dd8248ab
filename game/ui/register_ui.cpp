#include "game/ui/register_ui.h"

#include "engine/audio/audio_source.h"
#include "engine/content/component_registry.h"
#include "engine/ui/text.h"
#include "game/ui/game_sounds.h"
#include "game/ui/ui_manager.h"

namespace bassline {

void RegisterUi(ComponentRegistry& registry) {
    registry.Add<UIManager>("UIManager");
    registry.Add<GameSounds>("GameSounds");
}

}  // namespace bassline
