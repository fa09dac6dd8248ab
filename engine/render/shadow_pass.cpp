/*
 * Darkens the floor with one instanced batch of discs, blended by alpha. Three programs share a
 * vertex shader, and a counting view takes precedence over the quality setting. Draw restores
 * polygon offset and depth writes when it ends; depth test, culling and blending stay as it set
 * them, and an empty list leaves the GL state untouched.
 */
#include "engine/render/shadow_pass.h"

#include <epoxy/gl.h>

#include "engine/render/blend.h"

namespace bassline {
namespace {

// `vLocal` is taken before the model matrix applies, so the falloff looks the same at any disc
// size.
const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vLocal;  // on the unit disc, radius 0.5
out float vOpacity;
void main() {
    vLocal = aPosition.xz;
    vOpacity = aColor.a;
    gl_Position = uViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// `r` is 0 at the centre and 1 at the rim: full opacity up to 0.35, none at 1.
const char* const kLowFragment = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in float vOpacity;
out vec4 fragColor;
void main() {
    float r = length(vLocal) * 2.0;
    fragColor = vec4(0.0, 0.0, 0.0, vOpacity * (1.0 - smoothstep(0.35, 1.0, r)));
}
)";

// Falls off like a wide bell: darkest under the feet, with no edge to see.
const char* const kHighFragment = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in float vOpacity;
out vec4 fragColor;
void main() {
    float r2 = dot(vLocal, vLocal) * 4.0;
    float t = max(1.0 - r2, 0.0);
    fragColor = vec4(0.0, 0.0, 0.0, vOpacity * 1.15 * t * t);
}
)";

}  // namespace

ShadowPass::ShadowPass() : low_(kVertex, kLowFragment), high_(kVertex, kHighFragment), count_(kVertex, kCountFragmentShader) {}

void ShadowPass::Draw(InstancedMeshes& meshes, const GatheredScene& scene, const FrameView& view, RenderStats& stats) {
    if (scene.shadows.empty()) return;
    const ShaderProgram& program = view.counting ? count_ : view.quality == RenderQuality::High ? high_ : low_;
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, &view.viewProjection[0][0]);
    ApplyBlend(Blend::Alpha, view.counting);
    glEnable(GL_DEPTH_TEST);
    // Tested against depth but not written, so overlapping discs do not reject one another.
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    view.ApplyFrontFace();
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The negative offset pulls the disc's depth nearer, so it does not flicker against a floor at
    // the same height.
    glPolygonOffset(-1, -1);
    meshes.Draw(PrimitiveShape::Disc, 0, scene.shadows, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

}  // namespace bassline
