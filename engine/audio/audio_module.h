#pragma once

namespace bassline {
class Engine;
// The audio layer: the mixer with a device (SDL's output in a window when the machine has
// one, silent otherwise) and the content types AudioSource and AudioClip.
void AddAudio(Engine& engine);
}  // namespace bassline
