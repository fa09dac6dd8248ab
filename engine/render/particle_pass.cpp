/*
 * Turns the live particles of the simulation into quads that face the camera and draws them with a
 * single call. The constructor records the vertex layout once in a vertex array; Draw then
 * rebuilds the vertex list from scratch, picks a program, uploads the list and draws it. The three
 * programs share one vertex shader, so the same layout serves each of them. Creating, drawing and
 * destroying all call GL, so a context must be current for each.
 */
#include "engine/render/particle_pass.h"

#include <epoxy/gl.h>

#include "engine/fx/particle_simulation.h"
#include "engine/fx/particle_system.h"
#include "engine/render/blend.h"

namespace bassline {
namespace {

const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vOffset;  // from the centre, -1 to 1
out vec4 vColor;
void main() {
    vOffset = aUv * 2.0 - 1.0;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kLowFragment = R"(#version 300 es
precision highp float;
in vec2 vOffset;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vOffset);
    float a = vColor.a * (1.0 - smoothstep(0.86, 1.0, r));
    fragColor = vec4(vColor.rgb * a, a);
}
)";

// With t = 1 - r², the factor t * (2 - t) equals 1 - r⁴: about 0.94 at half the radius and 0 at
// the rim. The max keeps the corners, where r² reaches 2, from going negative.
const char* const kHighFragment = R"(#version 300 es
precision highp float;
in vec2 vOffset;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float t = max(1.0 - dot(vOffset, vOffset), 0.0);
    float a = vColor.a * t * (2.0 - t);
    fragColor = vec4(vColor.rgb * a, a);
}
)";

}  // namespace

ParticlePass::ParticlePass() : low_(kVertex, kLowFragment), high_(kVertex, kHighFragment), count_(kVertex, kCountFragmentShader) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    // Offsets count floats in Vertex: position at 0, uv at 3, colour at 5. Reordering the struct
    // means changing these too.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
}

ParticlePass::~ParticlePass() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void ParticlePass::Draw(const ParticleSimulation& simulation, const FrameView& view, RenderStats& stats) {
    vertices_.clear();
    for (const ParticleSystem* system : simulation.systems())
        for (const Particle& p : system->particles()) {
            const Vector3 centre = system->WorldPosition(p);
            const float half = p.size * 0.5f;
            // A corner is about 1.41 * half from the centre, so a sphere of 1.5 * half encloses
            // the whole quad and none is dropped while a corner still shows.
            if (!view.SphereVisible(centre, half * 1.5f)) continue;
            const Vector3 dx = view.cameraRight * half, dy = view.cameraUp * half;
            const Vector3 corners[4] = {centre - dx - dy, centre + dx - dy, centre + dx + dy, centre - dx + dy};
            constexpr float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int i : {0, 1, 2, 0, 2, 3})
                vertices_.push_back({corners[i].x, corners[i].y, corners[i].z, uvs[i][0], uvs[i][1], p.color.r, p.color.g,
                                     p.color.b, p.color.a});
        }
    // Leaves before any GL state changes or a draw call is counted.
    if (vertices_.empty()) return;
    // Counting overrides the quality setting.
    const ShaderProgram& program = view.counting ? count_ : view.quality == RenderQuality::High ? high_ : low_;
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, &view.viewProjection[0][0]);
    ApplyBlend(Blend::Premultiplied, view.counting);
    glEnable(GL_DEPTH_TEST);
    // Particles are still hidden by nearer geometry but write no depth, so overlapping ones blend
    // instead of cutting each other out. The mask is turned back on after the draw because it also
    // governs later depth clears.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
    // Growing to twice the need spares a reallocation on each small rise: 100 particles take 600
    // vertices of 36 bytes, 21600 in all, and reserve 43200.
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

}  // namespace bassline
