#pragma once
// How a pass mixes what it draws with what is there. Every mode leaves the target's alpha
// holding the glow mask the high setting's bloom reads: opaque meshes write it, see-through
// things cover it, glowing particles add to it. While fragments are counted every mode adds one.
namespace bassline {

enum class Blend {
    Off,
    Alpha,          // colour by its alpha over what is there
    Premultiplied,  // colour already times its alpha; adds its alpha to the glow
};

void ApplyBlend(Blend mode, bool counting);

// The fragment shader every counting program shares: one count per fragment.
extern const char* const kCountFragmentShader;

}  // namespace bassline
