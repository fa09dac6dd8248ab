/*
 * Hooks the sound handlers up to the gameplay events and makes GameSounds known to the component
 * registry by name.
 */
#include "game/sound/register_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/music_player.h"
#include "engine/content/component_registry.h"
#include "game/sound/game_sounds.h"

namespace bassline {

void RegisterSound(ComponentRegistry& registry) {
    GameSounds::ListenToGameplay();
    registry.Add<GameSounds>("GameSounds");
}

}  // namespace bassline
