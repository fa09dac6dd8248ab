#pragma once
// How a pass mixes what it draws with what is there. While fragments are counted every mode
// adds one instead.
namespace bassline {

enum class Blend {
    Off,
    Alpha,          // colour by its alpha over what is there
    Premultiplied,  // colour already times its alpha
};

void ApplyBlend(Blend mode, bool counting);

// The fragment shader every counting program shares: one count per fragment.
extern const char* const kCountFragmentShader;

}  // namespace bassline
