/*
 * Draws a frame's gathered instances: opaque, then see-through, and the glowing ones again for the
 * bloom. The first two passes set their GL state, let Use pick a program and fill its uniforms,
 * then hand their lists to DrawAll; DrawGlow sets up its own program instead. DrawOpaque has to
 * come first in a frame, because it clears uploadedGrid_, which makes Use send the new light grid,
 * and sets the depth function and cull face that DrawTransparent relies on.
 */
#include "engine/render/mesh_pass.h"

#include <epoxy/gl.h>

#include <string>

#include "engine/render/blend.h"

namespace bassline {
namespace {

// These locations must match the constants in instanced_meshes.cpp. The version line has to be the
// first text of a shader, so each vertex shader puts it in front of this block.
const char* const kAttributes = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aEmission;
uniform mat4 uViewProjection;
)";

// The light direction is the way light travels, so it is negated to point back at the light before
// comparing it with the normal. Emission is added after lighting, so it shows in full on unlit
// sides.
const std::string kLowVertex = std::string("#version 300 es\n") + kAttributes + R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vColor = vec4(aColor.rgb * (uAmbient + uLightColor * diffuse) + aEmission.rgb, aColor.a);
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

const char* const kLowFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The grid coordinates can be worked out per vertex because they are linear in world x and z:
// interpolation across a triangle gives the right value at each pixel.
const std::string kHighVertex = std::string("#version 300 es\n") + kAttributes + R"(
uniform vec4 uLightGridPlacement;  // world x, z to the light grid's texture: scale, then offset
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
out vec2 vGridUv;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    vColor = aColor;
    vEmission = aEmission;
    vGridUv = world.xz * uLightGridPlacement.xy + uLightGridPlacement.zw;
    gl_Position = uViewProjection * world;
}
)";

// Hejl and Burgess-Dawson's filmic curve: a soft shoulder for bright light and the display's
// gamma in one.
#define FILMIC \
    "vec3 Filmic(vec3 c) {\n" \
    "    vec3 x = max(c - 0.004, 0.0);\n" \
    "    return (x * (6.2 * x + 0.5)) / (x * (6.2 * x + 1.7) + 0.06);\n" \
    "}\n"

// Ambient goes from all ground at n.y = -1 to all sky at 1. The grid's light is weighted 1 for a
// surface facing up, 0.6 sideways and 0.2 down. Exposure applies before the tone curve, the
// vignette after it: r2 is 0 at the centre, 0.5 in the middle of an edge and 1 in a corner, so a
// vignette of 0.4 leaves 1, 0.9 and 0.6 of the brightness.
const char* const kHighFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;  // unit at the vertices; between them a shade shorter, which the light barely shows
in vec4 vColor;
in vec4 vEmission;
in vec2 vGridUv;
uniform vec3 uLightDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform sampler2D uLightGrid;  // the point lights over the floor (light_grid.h)
uniform float uLightGridMax;
uniform float uExposure;
uniform vec2 uPixelToCentre;  // scales a fragment's position to -1..1 across the screen
uniform float uVignette;
out vec4 fragColor;
)" FILMIC R"(
void main() {
    vec3 n = vNormal;
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uSunColor * max(dot(n, -uLightDirection), 0.0);
    // The point lights: all of the grid's light for a surface facing up, less for one facing
    // sideways or down.
    // (stored as the square root of the light over its top, light_grid.h)
    vec3 grid = texture(uLightGrid, vGridUv).rgb;
    light += grid * grid * (uLightGridMax * (0.6 + 0.4 * n.y));
    vec3 hdr = vColor.rgb * light + vEmission.rgb;
    // The vignette: the corners a little darker, from the middle out.
    vec2 d = gl_FragCoord.xy * uPixelToCentre - 1.0;
    float r2 = dot(d, d) * 0.5;
    fragColor = vec4(Filmic(hdr * uExposure) * (1.0 - uVignette * r2 * r2), vColor.a);
}
)";

// What glows, for the bloom, drawn a few times a little apart so that it comes out soft: the
// emitted colour through the same curve, times the glow mask and this copy's weight.
const std::string kGlowVertex = std::string("#version 300 es\n") + kAttributes + R"(
uniform vec2 uOffset;  // of this copy, on the screen (-1..1 across)
out vec4 vEmission;
void main() {
    vEmission = aEmission;
    gl_Position = uViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    gl_Position.xy += uOffset * gl_Position.w;
}
)";

// Emission's alpha is the glow mask: at 0 an instance adds nothing. The output is meant for
// additive blending, so the weight scales the colour rather than the alpha.
const char* const kGlowFragment = R"(#version 300 es
precision highp float;
in vec4 vEmission;
uniform float uExposure;
uniform float uWeight;
out vec4 fragColor;
)" FILMIC R"(
void main() { fragColor = vec4(Filmic(vEmission.rgb * uExposure) * (vEmission.a * uWeight), 1.0); }
)";

// The copies: one in place and four around it, a texel and a half of the glow image out.
struct GlowCopy {
    // The position is in texels of the glow image; DrawGlow turns it into screen units.
    float x, y, weight;
};
// The weights sum to 1 (0.28 + 4 * 0.18), so the inside of a large glowing area keeps its
// brightness. The four outer offsets are quarter turns of one another and cancel out, so the glow
// spreads without shifting to one side.
constexpr GlowCopy kGlowCopies[] = {{0, 0, 0.28f}, {1.5f, 0.5f, 0.18f}, {-0.5f, 1.5f, 0.18f}, {-1.5f, -0.5f, 0.18f}, {0.5f, -1.5f, 0.18f}};

void Uniform3(const ShaderProgram& program, const char* name, const Vector3& v) {
    glUniform3f(program.Uniform(name), v.x, v.y, v.z);
}

}  // namespace

// The counting program shares the high vertex shader, so it covers the same pixels. Compiling
// needs a current GL context.
MeshPass::MeshPass()
    : low_(kLowVertex, kLowFragment),
      high_(kHighVertex, kHighFragment),
      glow_(kGlowVertex, kGlowFragment),
      count_(kHighVertex, kCountFragmentShader) {
    glGenTextures(1, &gridTexture_);
    glBindTexture(GL_TEXTURE_2D, gridTexture_);
    // The texture has a single level, and GL's default minifying filter expects mipmaps, so this
    // must be set for it to be readable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Points beyond the grid read its border, which is dark.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

MeshPass::~MeshPass() { glDeleteTextures(1, &gridTexture_); }

// Counting wins over the quality setting. The uniforms set here go to the program just made
// current, so program.Use() must come first.
void MeshPass::Use(const FrameView& view, const GatheredScene& scene, const SceneLighting& lighting) {
    const ShaderProgram& program = view.counting ? count_ : view.quality == RenderQuality::High ? high_ : low_;
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, &view.viewProjection[0][0]);
    // The counting program gets no lighting uniforms, and the light grid is not uploaded for it.
    if (view.counting) return;
    Uniform3(program, "uLightDirection", lighting.direction);
    if (&program == &low_) {
        Uniform3(program, "uLightColor", lighting.color);
        Uniform3(program, "uAmbient", lighting.ambient);
        return;
    }
    Uniform3(program, "uSunColor", lighting.sunColor);
    Uniform3(program, "uSkyAmbient", lighting.skyAmbient);
    Uniform3(program, "uGroundAmbient", lighting.groundAmbient);
    glUniform1f(program.Uniform("uExposure"), lighting.exposure);
    // Maps pixels to -1..1: on a screen 1920 wide, x = 960 gives 960 * 2 / 1920 - 1 = 0 in the
    // shader.
    glUniform2f(program.Uniform("uPixelToCentre"), 2.0f / static_cast<float>(view.width), 2.0f / static_cast<float>(view.height));
    glUniform1f(program.Uniform("uVignette"), lighting.vignette);
    const LightGrid& grid = scene.lightGrid;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gridTexture_);
    // Compares the scene's address, not its contents, so a scene object refilled for the next
    // frame looks the same here until DrawOpaque clears the pointer.
    if (uploadedGrid_ != &scene) {  // once a frame, though both passes use it
        // The whole image is specified anew because the grid's size changes with the lights.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, grid.width(), grid.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, grid.storedTexels().data());
        uploadedGrid_ = &scene;
    }
    // Texture unit 0, matching the glActiveTexture call above.
    glUniform1i(program.Uniform("uLightGrid"), 0);
    glUniform1f(program.Uniform("uLightGridMax"), LightGrid::kStoredMax);
    glUniform4f(program.Uniform("uLightGridPlacement"), grid.scale().x, grid.scale().y, grid.offset().x, grid.offset().y);
}

void MeshPass::DrawAll(InstancedMeshes& meshes,
                       const std::array<std::array<std::vector<MeshInstance>, kDetailLevels>, kShapeCount>& lists,
                       RenderStats& stats) {
    // Lists are indexed by the shape's enum value, so PrimitiveShape must run from 0 to
    // kShapeCount - 1. Draw skips the empty ones.
    for (int s = 0; s < kShapeCount; ++s)
        for (int d = 0; d < kDetailLevels; ++d)
            meshes.Draw(static_cast<PrimitiveShape>(s), d, lists[static_cast<size_t>(s)][static_cast<size_t>(d)], stats);
}

void MeshPass::DrawOpaque(InstancedMeshes& meshes, const GatheredScene& scene, const FrameView& view,
                          const SceneLighting& lighting, RenderStats& stats) {
    uploadedGrid_ = nullptr;  // a new frame
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Without depth writes the see-through pass could not be hidden by what is drawn here.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    view.ApplyFrontFace();
    glCullFace(GL_BACK);
    ApplyBlend(Blend::Off, view.counting);
    Use(view, scene, lighting);
    DrawAll(meshes, scene.opaque, stats);
}

void MeshPass::DrawTransparent(InstancedMeshes& meshes, const GatheredScene& scene, const FrameView& view,
                               const SceneLighting& lighting, RenderStats& stats) {
    glEnable(GL_DEPTH_TEST);
    // See-through surfaces are tested against the opaque depth but do not write their own, so one
    // does not cut out another behind it.
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    view.ApplyFrontFace();
    ApplyBlend(Blend::Alpha, view.counting);
    Use(view, scene, lighting);
    DrawAll(meshes, scene.transparent, stats);
    // Clearing the depth buffer obeys this mask too, so leaving it off would carry old depth into
    // the next frame.
    glDepthMask(GL_TRUE);
}

void MeshPass::DrawGlow(InstancedMeshes& meshes, const GatheredScene& scene, const FrameView& view, const SceneLighting& lighting,
                        Vector2 texel, RenderStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    view.ApplyFrontFace();
    glEnable(GL_BLEND);
    // Plain addition: the copies sum to the full glow, and overlapping lights brighten each other.
    glBlendFunc(GL_ONE, GL_ONE);
    glow_.Use();
    glUniformMatrix4fv(glow_.Uniform("uViewProjection"), 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniform1f(glow_.Uniform("uExposure"), lighting.exposure);
    for (const GlowCopy& copy : kGlowCopies) {
        // In a glow image 256 texels wide, texel.x is 2 / 256, so 1.5 texels become about 0.0117.
        // The vertex shader multiplies this by w so that the perspective divide leaves the same
        // shift at any depth.
        glUniform2f(glow_.Uniform("uOffset"), copy.x * texel.x, copy.y * texel.y);
        glUniform1f(glow_.Uniform("uWeight"), copy.weight);
        DrawAll(meshes, scene.glowing, stats);
    }
    // The depth test stays off and additive blending on after this; only the mask is put back.
    glDepthMask(GL_TRUE);
}

}  // namespace bassline
