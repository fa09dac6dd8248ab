/*
 * Chooses the output device, hands it to a new AudioSystem and registers the content types of the
 * audio layer. The ComponentRegistry must already be among the engine's systems, as it is used
 * without a check.
 */
#include "engine/audio/audio_module.h"

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/music_player.h"
#include "engine/platform/sdl_audio_device.h"
#include "engine/platform/silent_audio_device.h"
#include "engine/content/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/engine_core.h"

namespace bassline {

void AddAudio(EngineCore& engine) {
    ComponentRegistry& registry = *engine.GetSystem<ComponentRegistry>();
    std::unique_ptr<AudioDevice> device;
    if (!engine.headless()) {
        std::string whyNot;
        device = SdlAudioDevice::Open(&whyNot);
        if (!device) Debug::LogWarning("No audio device (" + whyNot + "): playing silently");
    }
    // Reached with no device both when headless and when opening failed, so the system gets one to
    // mix into either way.
    if (!device) device = std::make_unique<SilentAudioDevice>();
    engine.AddSystem<AudioSystem>(std::move(device));
    registry.Add<AudioSource>("AudioSource");
    registry.Add<AudioListener>("AudioListener");
    registry.Add<AudioClip>("AudioClip");
    registry.Add<MusicPlayer>("MusicPlayer");
}

}  // namespace bassline
