/*
 * Sets the GL blend state for a pass, and holds a shader whose output, 1/255, is one step of an
 * 8-bit channel.
 */
#include "engine/render/blend.h"

#include <epoxy/gl.h>

namespace bassline {

const char* const kCountFragmentShader = R"(#version 300 es
precision highp float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0 / 255.0); }
)";

void ApplyBlend(Blend mode, bool counting) {
    // Counting overrides the mode, even Off, so overlapping fragments sum instead of replacing
    // each other.
    if (counting) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        return;
    }
    switch (mode) {
        case Blend::Off: glDisable(GL_BLEND); break;
        case Blend::Alpha:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::Premultiplied:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

}  // namespace bassline
