#pragma once

namespace bassline {
class EngineCore;
// The audio layer: the mixer with a device (SDL's output in a window when the machine has
// one, silent otherwise) and the content types AudioSource, AudioClip and MusicPlayer.
void AddAudio(EngineCore& engine);
}  // namespace bassline
