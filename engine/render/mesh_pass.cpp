#include "engine/render/mesh_pass.h"

#include <epoxy/gl.h>

#include <string>

#include "engine/render/blend.h"

namespace bassline {
namespace {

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
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const std::string kHighVertex = std::string("#version 300 es\n") + kAttributes + R"(
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vColor = aColor;
    vEmission = aEmission;
    gl_Position = uViewProjection * world;
}
)";

const char* const kHighFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;
uniform vec3 uLightDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uPointLightCount;
uniform vec4 uPointLights[8];  // position, and 1 / range^2
uniform vec3 uPointColors[8];  // linear, times the intensity
uniform float uExposure;
uniform float uTransparent;  // 1: alpha is coverage; 0: alpha is the glow mask
out vec4 fragColor;
// Hejl and Burgess-Dawson's filmic curve: a soft shoulder for bright light and the display's
// gamma in one.
vec3 Filmic(vec3 c) {
    vec3 x = max(c - 0.004, 0.0);
    return (x * (6.2 * x + 0.5)) / (x * (6.2 * x + 1.7) + 0.06);
}
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uSunColor * max(dot(n, -uLightDirection), 0.0);
    for (int i = 0; i < uPointLightCount; ++i) {
        vec3 d = uPointLights[i].xyz - vWorld;
        float d2 = dot(d, d);
        float x = d2 * uPointLights[i].w;
        float window = clamp(1.0 - x * x, 0.0, 1.0);
        float falloff = window * window / (1.0 + d2);
        float facing = max(dot(n, d) * inversesqrt(d2 + 1e-4), 0.0);
        light += uPointColors[i] * (falloff * facing);
    }
    vec3 hdr = vColor.rgb * light + vEmission.rgb;
    fragColor = vec4(Filmic(hdr * uExposure), mix(vEmission.a, vColor.a, uTransparent));
}
)";

void Uniform3(const ShaderProgram& program, const char* name, const Vector3& v) {
    glUniform3f(program.Uniform(name), v.x, v.y, v.z);
}

}  // namespace

MeshPass::MeshPass()
    : low_(kLowVertex, kLowFragment), high_(kHighVertex, kHighFragment), count_(kHighVertex, kCountFragmentShader) {}

void MeshPass::Use(const FrameView& view, const GatheredScene& scene, const SceneLighting& lighting, bool transparent) {
    const ShaderProgram& program = view.counting ? count_ : view.quality == RenderQuality::High ? high_ : low_;
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, &view.viewProjection[0][0]);
    if (view.counting) return;
    Uniform3(program, "uLightDirection", lighting.direction);
    if (view.quality == RenderQuality::Low) {
        Uniform3(program, "uLightColor", lighting.color);
        Uniform3(program, "uAmbient", lighting.ambient);
        return;
    }
    Uniform3(program, "uSunColor", lighting.sunColor);
    Uniform3(program, "uSkyAmbient", lighting.skyAmbient);
    Uniform3(program, "uGroundAmbient", lighting.groundAmbient);
    glUniform1f(program.Uniform("uExposure"), lighting.exposure);
    glUniform1f(program.Uniform("uTransparent"), transparent ? 1.0f : 0.0f);
    Vector4 positions[kMaxPointLights]{};
    Vector3 colors[kMaxPointLights]{};
    const int count = static_cast<int>(scene.lights.size());
    for (int i = 0; i < count; ++i) {
        const GatheredLight& light = scene.lights[static_cast<size_t>(i)];
        positions[i] = Vector4(light.position, 1.0f / (light.range * light.range));
        colors[i] = light.color;
    }
    glUniform1i(program.Uniform("uPointLightCount"), count);
    glUniform4fv(program.Uniform("uPointLights"), kMaxPointLights, &positions[0].x);
    glUniform3fv(program.Uniform("uPointColors"), kMaxPointLights, &colors[0].x);
}

void MeshPass::DrawAll(InstancedMeshes& meshes,
                       const std::array<std::array<std::vector<MeshInstance>, kDetailLevels>, kShapeCount>& lists,
                       RenderStats& stats) {
    for (int s = 0; s < kShapeCount; ++s)
        for (int d = 0; d < kDetailLevels; ++d)
            meshes.Draw(static_cast<PrimitiveShape>(s), d, lists[static_cast<size_t>(s)][static_cast<size_t>(d)], stats);
}

void MeshPass::DrawOpaque(InstancedMeshes& meshes, const GatheredScene& scene, const FrameView& view,
                          const SceneLighting& lighting, RenderStats& stats) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    ApplyBlend(Blend::Off, view.counting);
    Use(view, scene, lighting, false);
    DrawAll(meshes, scene.opaque, stats);
}

void MeshPass::DrawTransparent(InstancedMeshes& meshes, const GatheredScene& scene, const FrameView& view,
                               const SceneLighting& lighting, RenderStats& stats) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    ApplyBlend(Blend::Alpha, view.counting);
    Use(view, scene, lighting, true);
    DrawAll(meshes, scene.transparent, stats);
    glDepthMask(GL_TRUE);
}

}  // namespace bassline
