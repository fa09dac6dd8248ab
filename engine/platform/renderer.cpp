/*
 * Draws each frame with OpenGL ES: gathers the loaded scenes into instanced mesh batches, floor
 * shadows and particle billboards, draws them in that order, then paints the canvases over them.
 * RenderFrame drives it all and leans on Impl, which holds the GL objects, builds meshes on first
 * use and streams per-frame data into growing buffers. Particles, images and glyphs share one quad
 * format and shader. The same path can run in a counting mode, where plain shaders and additive
 * blending measure overdraw. GL state carries over from pass to pass, so each pass sets what it
 * needs and turns depth writes back on afterwards.
 */
#include "engine/platform/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/fx/particle_system.h"
#include "engine/platform/font_atlas.h"
#include "engine/platform/haptics.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/character_pose.h"
#include "engine/render/framebuffer.h"
#include "engine/render/gl_context.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/shader_program.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace bassline {
namespace {

// The model matrix arrives as four per-instance columns, so one draw call can place many objects.
// Normals go through the inverse transpose, which keeps them perpendicular to the surface when an
// object is scaled unevenly.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
out vec2 vLocal;  // the vertex's own x and z, for the shadow disc's fade
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vLocal = aPosition.xz;
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vColor = aColor;
    vEmission = aEmission.rgb;
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

// uLightDirection points the way the light travels, hence the minus sign. It must have unit
// length, because only the normal is normalised here. Emission is added after lighting, so it
// shows in full on unlit sides.
const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    vec3 lit = vColor.rgb * (uAmbient + uLightColor * diffuse) + vEmission;
    fragColor = vec4(lit, vColor.a);
}
)";

// The disc has radius 0.5, so r runs from 0 at the centre to 1 at the rim. The shadow keeps its
// full opacity up to r = 0.35, has half of it at 0.675 and none at the rim.
const char* kShadowFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vLocal;
out vec4 fragColor;
void main() {
    // Fade from the centre of the unit disc out.
    float r = length(vLocal) * 2.0;
    float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";



// Positions are already in world or screen units when they get here, so the projection is the sole
// transform. That lets quads of many objects share one draw call.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// aShape: kind (0 rect, 1 circle, 2 ring, 3 rounded, 4 glyph), width, height, parameter.
const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
uniform sampler2D uAtlas;
out vec4 fragColor;
float Coverage(float distance) {
    float w = max(fwidth(distance), 0.0001);
    return clamp(0.5 - distance / w, 0.0, 1.0);
}
void main() {
    int kind = int(vShape.x + 0.5);
    if (kind == 4) {
        fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
        return;
    }
    vec2 size = vShape.yz;
    vec2 p = (vUv - 0.5) * size;
    float alpha = 1.0;
    if (kind == 1) {
        alpha = Coverage(length(p) - 0.5 * min(size.x, size.y));
    } else if (kind == 2) {
        float r = 0.5 * min(size.x, size.y);
        alpha = Coverage(abs(length(p) - (r - 0.5 * vShape.w)) - 0.5 * vShape.w);
    } else if (kind == 3) {
        float radius = min(vShape.w, 0.5 * min(size.x, size.y));
        vec2 q = abs(p) - 0.5 * size + radius;
        alpha = Coverage(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius);
    }
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

// Plain GL handles with no destructor: copying one does not copy the GL objects, and the
// Renderer's destructor deletes them through the mesh map.
struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    GLsizei indexCount = 0;
    // Bytes allocated for the instance buffer; zero until the first draw.
    GLsizeiptr instanceCapacity = 0;
};

// Uploaded byte for byte as six consecutive vec4s, 96 bytes in all, matching shader locations 2 to
// 7. A change of order or size here needs the same change in Mesh() and the vertex shader.
struct Instance {
    Matrix4 model;
    Vector4 color;
    Vector4 emission;
};

// Thirteen floats without gaps, 52 bytes. The constructor's attribute offsets of 0, 3, 5 and 9
// floats depend on this order.
struct UiVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
    // Passed to the fragment shader as aShape. The parameter is a ring's thickness or a corner
    // radius, in the same units as width and height.
    float kind, width, height, parameter;
};

Vector4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

template <class F>
void WalkActive(Transform* t, F&& f) {
    // An inactive object hides its whole subtree. Parents are visited before their children, so on
    // a canvas the children paint over them.
    if (!t->gameObject()->activeInHierarchy()) return;
    f(t->gameObject());
    for (Transform* child : t->children()) WalkActive(child, f);
}

// Like WalkActive, with the pose of every Animator above an object: `pose` takes an object's
// world matrix to where the character's animation shows it.
template <class F>
void WalkPosed(Transform* t, const Matrix4& pose, F&& f) {
    GameObject* object = t->gameObject();
    if (!object->activeInHierarchy()) return;
    Matrix4 posed = pose;
    // An animator that is disabled or has no current state adds nothing, but poses from animators
    // further up still apply.
    if (auto* animator = object->GetComponent<Animator>(); animator && animator->enabled() && !animator->currentState().empty()) {
        const Matrix4 world = t->localToWorldMatrix();
        // Going into the object's local space, posing there and coming back makes the pose act
        // about the object itself: a turn on a character at x = 5 pivots at x = 5, not at the
        // world origin. Since the result applies to world matrices, it can be handed on unchanged
        // to the children, and nested animators add up.
        posed = pose * world * CharacterPose(animator->currentState(), animator->stateTime()) * glm::inverse(world);
    }
    f(object, posed);
    for (Transform* child : t->children()) WalkPosed(child, posed, f);
}

}  // namespace

// Adds one step of an 8-bit channel per fragment, so three layers over a pixel read back as 3; a
// channel stops at 255. The whole quad counts, including the corners that the normal shader leaves
// clear around a circle.
const char* kCountFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0 / 255.0); }
)";

struct Renderer::Impl {
    std::unique_ptr<ShaderProgram> mesh, shadow, ui;
    std::unique_ptr<ShaderProgram> meshCount, uiCount;  // the same geometry, counting fragments
    std::unique_ptr<Framebuffer> countTarget;
    // Set just for the extra frame in CountFragments. It changes the target, clear colour,
    // blending and programs, and holds the camera shake still.
    bool counting = false;
    std::map<PrimitiveShape, GpuMesh> meshes;
    // Null when frames go straight to the window.
    std::unique_ptr<Framebuffer> offscreen;
    std::unique_ptr<FontAtlas> atlas;
    GLuint atlasTexture = 0;
    GLuint uiVao = 0, uiBuffer = 0;
    GLsizeiptr uiCapacity = 0;
    // Size of the last frame drawn; zero until there has been one, which SaveScreenshot checks.
    int width = 0, height = 0;

    // Builds the GPU copy of a shape on first use. The returned reference stays valid while other
    // shapes are added, because std::map does not move its elements.
    GpuMesh& Mesh(PrimitiveShape shape) {
        auto it = meshes.find(shape);
        if (it != meshes.end()) return it->second;
        const PrimitiveMesh& data = GetPrimitiveMesh(shape);
        GpuMesh gpu;
        std::vector<float> interleaved;
        interleaved.reserve(data.positions.size() * 6);
        // Each vertex becomes six floats, position then normal, so the mesh needs one normal for
        // every position.
        for (size_t i = 0; i < data.positions.size(); ++i) {
            interleaved.insert(interleaved.end(), {data.positions[i].x, data.positions[i].y, data.positions[i].z,
                                                   data.normals[i].x, data.normals[i].y, data.normals[i].z});
        }
        glGenVertexArrays(1, &gpu.vao);
        glBindVertexArray(gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glGenBuffers(1, &gpu.indices);
        // The vertex array records this binding, so it has to happen while gpu.vao is bound; later
        // draws then need no index buffer bind of their own.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(), GL_STATIC_DRAW);
        gpu.indexCount = static_cast<GLsizei>(data.indices.size());
        glGenBuffers(1, &gpu.instances);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
        // One attribute for each vec4 of Instance: i = 4 is location 6 at byte 64, the colour just
        // after the matrix.
        for (int i = 0; i < 6; ++i) {
            glEnableVertexAttribArray(static_cast<GLuint>(2 + i));
            glVertexAttribPointer(static_cast<GLuint>(2 + i), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(static_cast<uintptr_t>(i) * 4 * sizeof(float)));
            // Steps once per instance instead of once per vertex; without it each vertex of a mesh
            // would get a different matrix.
            glVertexAttribDivisor(static_cast<GLuint>(2 + i), 1);
        }
        // Unbound so that later buffer setup cannot change this mesh's recorded state.
        glBindVertexArray(0);
        return meshes.emplace(shape, gpu).first->second;
    }

    void DrawInstances(PrimitiveShape shape, const std::vector<Instance>& list, RenderStats& stats) {
        if (list.empty()) return;
        GpuMesh& gpu = Mesh(shape);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
        const auto bytes = static_cast<GLsizeiptr>(list.size() * sizeof(Instance));
        // Grows to twice the need, so a slowly rising count does not reallocate every frame: 100
        // instances take 9600 bytes and reserve 19200, enough for 200.
        if (bytes > gpu.instanceCapacity) {
            gpu.instanceCapacity = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, gpu.instanceCapacity, nullptr, GL_STREAM_DRAW);
        }
        // Batches of the same shape reuse this buffer within a frame. GL runs commands in order,
        // so an earlier draw still sees its own data.
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, list.data());
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(list.size()));
        ++stats.drawCalls;
        stats.meshInstances += static_cast<int>(list.size());
    }

    // Blending as asked, or adding one per fragment while counting.
    void Blend(bool on) const {
        if (counting) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
        } else if (on) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
    }
    // Picks the counting twin with the same vertex shader, so the same pixels are covered. Mesh
    // and shadow share one vertex shader and therefore one twin.
    const ShaderProgram& Program(const std::unique_ptr<ShaderProgram>& normal) const {
        if (!counting) return *normal;
        return normal == ui ? *uiCount : *meshCount;
    }

    // Draws a list of triangles, six vertices to a quad, for both canvases and particles. Depth,
    // culling and blending are left to the caller.
    void DrawUi(const std::vector<UiVertex>& vertices, const Matrix4& projection, RenderStats& stats) {
        if (vertices.empty()) return;
        const ShaderProgram& program = Program(ui);
        program.Use();
        glUniformMatrix4fv(program.Uniform("uProjection"), 1, GL_FALSE, &projection[0][0]);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        glUniform1i(program.Uniform("uAtlas"), 0);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex));
        if (bytes > uiCapacity) {
            uiCapacity = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, uiCapacity, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        ++stats.drawCalls;
        stats.uiQuads += static_cast<int>(vertices.size() / 6);
    }
};

Renderer::Renderer(GlContext& context) : impl_(std::make_unique<Impl>()), context_(context) {
    // GL calls act on the current context, so this has to come before any shader, texture or
    // buffer is made.
    context_.MakeCurrent();
    impl_->mesh = std::make_unique<ShaderProgram>(kMeshVertex, kMeshFragment);
    impl_->shadow = std::make_unique<ShaderProgram>(kMeshVertex, kShadowFragment);
    impl_->ui = std::make_unique<ShaderProgram>(kUiVertex, kUiFragment);
    impl_->meshCount = std::make_unique<ShaderProgram>(kMeshVertex, kCountFragment);
    impl_->uiCount = std::make_unique<ShaderProgram>(kUiVertex, kCountFragment);
    if (context_.offscreen()) impl_->offscreen = std::make_unique<Framebuffer>(Screen::width(), Screen::height());

    impl_->atlas = std::make_unique<FontAtlas>(48.0f);
    glGenTextures(1, &impl_->atlasTexture);
    glBindTexture(GL_TEXTURE_2D, impl_->atlasTexture);
    // The atlas has one byte per pixel with rows packed tightly. GL's default expects rows to
    // start on four-byte boundaries.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A single red channel holds the glyph coverage, which the canvas shader multiplies into the
    // text colour's alpha.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 impl_->atlas->pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &impl_->uiVao);
    glBindVertexArray(impl_->uiVao);
    glGenBuffers(1, &impl_->uiBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, impl_->uiBuffer);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(9 * sizeof(float)));
    glBindVertexArray(0);
}

Renderer::~Renderer() {
    // Deleting needs the same context current, so the context must outlive the renderer. The
    // shader programs and framebuffers go after this body, when impl_ is destroyed.
    context_.MakeCurrent();
    for (auto& [shape, gpu] : impl_->meshes) {
        glDeleteBuffers(1, &gpu.vertices);
        glDeleteBuffers(1, &gpu.indices);
        glDeleteBuffers(1, &gpu.instances);
        glDeleteVertexArrays(1, &gpu.vao);
    }
    glDeleteBuffers(1, &impl_->uiBuffer);
    glDeleteVertexArrays(1, &impl_->uiVao);
    glDeleteTextures(1, &impl_->atlasTexture);
}

void Renderer::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Render) RenderFrame();
}

// Draws one frame into the counting target, the offscreen buffer or the window, in that order of
// preference. Without a camera, just the background and the screen canvases appear.
void Renderer::RenderFrame() {
    stats_ = {};
    Impl& r = *impl_;
    r.width = Screen::width();
    r.height = Screen::height();
    if (r.counting) {
        // Resized before each use so the target follows the current screen size.
        r.countTarget->Resize(r.width, r.height);
        r.countTarget->Bind();
    } else if (r.offscreen) {
        r.offscreen->Resize(r.width, r.height);
        r.offscreen->Bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, r.width, r.height);

    Camera* camera = Camera::main();
    const Color background = camera ? camera->backgroundColor : Color(0.05f, 0.04f, 0.08f, 1);
    // Counting has to start from zero in every channel, or the background would add to the totals.
    if (r.counting) glClearColor(0, 0, 0, 0);
    else glClearColor(background.r, background.g, background.b, 1);
    // glClear obeys the depth mask. If a pass left depth writes off, the old depth would survive
    // into this frame.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    std::vector<Scene*> scenes = Scene::LoadedScenes();
    Matrix4 viewProjection(1);
    if (camera) {
        Matrix4 view = camera->worldToCameraMatrix();
        // The shake is skipped while counting, so a measurement neither moves the picture nor uses
        // up the shake's time.
        if (shakeSeconds > 0 && !r.counting) {
            const float t = Time::unscaledTime() * 90.0f;
            // Multiplied on the left of the view, so the offset runs along the camera's own axes.
            // It fades with the time left: 0.06 units at 0.15 seconds, 0.03 at 0.075. The 0.15
            // matches the value set in AddRenderer.
            view = glm::translate(Matrix4(1), Vector3(std::sin(t), std::cos(t * 1.3f), 0) * 0.06f * (shakeSeconds / 0.15f)) * view;
            shakeSeconds = std::max(0.0f, shakeSeconds - Time::unscaledDeltaTime());
        }
        viewProjection = camera->projectionMatrix() * view;

        // Meshes grouped by shape and material: one instanced call each.
        std::map<std::tuple<PrimitiveShape, const Material*>, std::vector<Instance>> batches;
        std::vector<Instance> shadows;
        std::vector<UiVertex> particles;
        // The camera's axes, used to lay particle quads flat to the view.
        const Vector3 right = camera->transform()->right();
        const Vector3 up = camera->transform()->up();
        for (Scene* scene : scenes)
            for (GameObject* root : scene->rootObjects())
                WalkPosed(root->transform(), Matrix4(1), [&](GameObject* object, const Matrix4& pose) {
                    for (const auto& c : object->components()) {
                        if (auto* mr = dynamic_cast<MeshRenderer*>(c.get())) {
                            if (!mr->enabled()) continue;
                            // A mesh without a material is drawn white with no glow, and null
                            // serves as a batch key like any other.
                            const Material* material = mr->sharedMaterial();
                            const Color color = material ? material->color : Color::white();
                            const Color emission = material ? material->emission : Color::black();
                            batches[{mr->shape, material}].push_back(
                                {pose * object->transform()->localToWorldMatrix(), ToVec4(color), ToVec4(emission)});
                        } else if (auto* blob = dynamic_cast<BlobShadow*>(c.get())) {
                            if (!blob->enabled()) continue;
                            // Uses the object's own position, not the animated pose, and the
                            // blob's floor height, so the shadow stays on the floor while the
                            // character moves above it.
                            const Vector3 p = object->transform()->position();
                            // The disc is one unit across, so a radius of 0.4 needs a scale of
                            // 0.8.
                            Matrix4 m = glm::translate(Matrix4(1), Vector3(p.x, blob->floorHeight, p.z)) *
                                        glm::scale(Matrix4(1), Vector3(blob->radius * 2, 1, blob->radius * 2));
                            shadows.push_back({m, Vector4(0, 0, 0, blob->opacity), Vector4(0)});
                        } else if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) {
                            // Camera-facing round billboards, drawn with the canvas shader.
                            for (const Particle& p : ps->particles()) {
                                const Vector3 centre = ps->WorldPosition(p);
                                const Vector3 dx = right * (p.size * 0.5f), dy = up * (p.size * 0.5f);
                                const Vector3 corners[4] = {centre - dx - dy, centre + dx - dy, centre + dx + dy, centre - dx + dy};
                                const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                                // Two triangles sharing the diagonal from corner 0 to corner 2.
                                // Shape kind 1 with size 1 by 1 makes the shader cut a round dot
                                // out of the quad.
                                for (int i : {0, 1, 2, 0, 2, 3})
                                    particles.push_back({corners[i].x, corners[i].y, corners[i].z, uvs[i][0], uvs[i][1], p.color.r,
                                                         p.color.g, p.color.b, p.color.a, 1, 1, 1, 0});
                            }
                        }
                    }
                });

        // Set afresh each frame, because the canvases of the previous frame leave culling off and
        // may leave the depth test off.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        r.Blend(false);
        const ShaderProgram& meshProgram = r.Program(r.mesh);
        meshProgram.Use();
        glUniformMatrix4fv(meshProgram.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
        // Normalised here because the shader uses it as it comes; the direction must not be zero.
        const Vector3 dir = glm::normalize(light.direction);
        glUniform3f(meshProgram.Uniform("uLightDirection"), dir.x, dir.y, dir.z);
        glUniform3f(meshProgram.Uniform("uLightColor"), light.color.r, light.color.g, light.color.b);
        glUniform3f(meshProgram.Uniform("uAmbient"), light.ambient.r, light.ambient.g, light.ambient.b);
        // Opaque first, then see-through ones with blending.
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                r.Blend(true);
                // See-through meshes are still hidden by opaque ones in front, but do not write
                // depth, so they cannot block each other. They draw in batch order, not by
                // distance.
                glDepthMask(GL_FALSE);
            }
            for (const auto& [key, list] : batches) {
                const Material* material = std::get<1>(key);
                // Alpha 1 goes into the first pass and 0.5 into the second; a missing material
                // counts as opaque.
                const bool transparent = material && material->color.a < 0.999f;
                if (transparent == (pass == 1)) r.DrawInstances(std::get<0>(key), list, stats_);
            }
        }
        glDepthMask(GL_TRUE);

        if (!shadows.empty()) {
            r.Blend(true);
            glDepthMask(GL_FALSE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pulls the discs slightly towards the viewer in depth, so they do not flicker against
            // a floor at the same height.
            glPolygonOffset(-1, -1);
            const ShaderProgram& shadowProgram = r.Program(r.shadow);
            shadowProgram.Use();
            glUniformMatrix4fv(shadowProgram.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
            r.DrawInstances(PrimitiveShape::Disc, shadows, stats_);
            glDisable(GL_POLYGON_OFFSET_FILL);
            glDepthMask(GL_TRUE);
        }
        if (!particles.empty()) {
            r.Blend(true);
            // The quads should show whichever way they wind. Depth writes are off too, so the
            // clear corners of one particle do not cut holes in another.
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            r.DrawUi(particles, viewProjection, stats_);
            glDepthMask(GL_TRUE);
        }
    }

    // Canvases, bottom first: world canvases in the scene's depth, screen canvases on top.
    r.Blend(true);
    // Repeated here because the particle step that also does this is skipped when there are no
    // particles or no camera.
    glDisable(GL_CULL_FACE);
    std::vector<Canvas*> canvases = UISystem::CanvasesTopFirst();
    // Later quads paint over earlier ones, so the topmost canvas has to come last.
    std::reverse(canvases.begin(), canvases.end());
    // One unit is one pixel with the origin at the bottom left: on a screen 800 wide, x = 400
    // lands in the middle.
    const Matrix4 screenProjection = glm::ortho(0.0f, static_cast<float>(r.width), 0.0f, static_cast<float>(r.height), -1000.0f, 1000.0f);
    for (Canvas* canvas : canvases) {
        const bool world = canvas->renderMode == RenderMode::WorldSpace;
        if (world && !camera) continue;
        std::vector<UiVertex> vertices;
        // Collects the whole canvas into one list in hierarchy order, so it costs one draw call
        // and children paint over parents.
        WalkActive(canvas->transform(), [&](GameObject* object) {
            auto* rect = dynamic_cast<RectTransform*>(object->transform());
            // Skips just this object; the walk still goes on to its children.
            if (!rect) return;
            const Matrix4 toWorld = rect->localToWorldMatrix();
            for (const auto& c : object->components()) {
                auto* graphic = dynamic_cast<Graphic*>(c.get());
                if (!graphic || !graphic->enabled()) continue;
                const Rect local = rect->rect();
                if (auto* image = dynamic_cast<Image*>(graphic)) {
                    // The enum value goes straight to the shader, so ImageShape must keep the
                    // numbering the shader tests: 1 circle, 2 ring, 3 rounded.
                    const float kind = static_cast<float>(image->shape);
                    const float parameter = image->shape == ImageShape::Ring ? image->ringThickness : image->cornerRadius;
                    const Vector3 corners[4] = {
                        Vector3(toWorld * Vector4(local.x, local.y, 0, 1)),
                        Vector3(toWorld * Vector4(local.x + local.width, local.y, 0, 1)),
                        Vector3(toWorld * Vector4(local.x + local.width, local.y + local.height, 0, 1)),
                        Vector3(toWorld * Vector4(local.x, local.y + local.height, 0, 1))};
                    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                    for (int i : {0, 1, 2, 0, 2, 3}) {
                        const Color& col = image->color;
                        vertices.push_back({corners[i].x, corners[i].y, corners[i].z, uvs[i][0], uvs[i][1], col.r, col.g, col.b,
                                            col.a, kind, local.width, local.height, parameter});
                    }
                } else if (auto* text = dynamic_cast<Text*>(graphic)) {
                    const TextLayout layout = text->Layout();
                    for (const TextLine& line : layout.lines)
                        for (const TextPiece& piece : line.pieces) {
                            // Glyph quads are measured at the atlas's em size; with an em of 48,
                            // text of size 24 is scaled by 0.5.
                            const float scale = piece.style.size / r.atlas->emPixels();
                            const Font& font = Font::Get(piece.style.bold, piece.style.italic);
                            float pen = piece.x;
                            char32_t previous = 0;
                            for (char32_t cp : DecodeUtf8(piece.text)) {
                                const GlyphQuad q = r.atlas->Glyph(cp, piece.style.bold, piece.style.italic);
                                // Adds just the pair adjustment: if a glyph advances 10 after its
                                // neighbour but 12 alone, the pen moves back 2. The plain advance
                                // follows after drawing, so nothing is counted twice. Each piece
                                // starts with no previous glyph.
                                if (previous) pen += font.Advance(cp, previous, piece.style.size) - font.Advance(cp, 0, piece.style.size);
                                const float x0 = pen + q.x0 * scale, x1 = pen + q.x1 * scale;
                                // Glyph quads measure y downwards while the canvas measures it
                                // upwards, hence the subtraction. y0 is the top edge and pairs
                                // with v0.
                                const float y0 = piece.y - q.y0 * scale, y1 = piece.y - q.y1 * scale;
                                const Vector3 a(toWorld * Vector4(x0, y1, 0, 1)), b(toWorld * Vector4(x1, y1, 0, 1));
                                const Vector3 cc(toWorld * Vector4(x1, y0, 0, 1)), d(toWorld * Vector4(x0, y0, 0, 1));
                                const Color& col = piece.style.color;
                                const auto push = [&](const Vector3& p, float u, float v) {
                                    // The Text's own alpha multiplies each piece's, so fading the
                                    // component fades coloured pieces too: 0.5 and 0.5 give 0.25.
                                    // Kind 4 ignores the three size values.
                                    vertices.push_back({p.x, p.y, p.z, u, v, col.r, col.g, col.b, col.a * text->color.a, 4, 0, 0, 0});
                                };
                                // A space adds no quad but still moves the pen below.
                                if (cp != U' ') {
                                    push(a, q.u0, q.v1);
                                    push(b, q.u1, q.v1);
                                    push(cc, q.u1, q.v0);
                                    push(a, q.u0, q.v1);
                                    push(cc, q.u1, q.v0);
                                    push(d, q.u0, q.v0);
                                }
                                pen += font.Advance(cp, 0, piece.style.size);
                                previous = cp;
                            }
                        }
                }
            }
        });
        if (world) {
            glEnable(GL_DEPTH_TEST);
            // Scene objects can cover a world canvas, but its quads write no depth, so those lying
            // in one plane paint in list order.
            glDepthMask(GL_FALSE);
            r.DrawUi(vertices, viewProjection, stats_);
            glDepthMask(GL_TRUE);
        } else {
            // Screen canvases cover the scene whatever its depth.
            glDisable(GL_DEPTH_TEST);
            r.DrawUi(vertices, screenProjection, stats_);
        }
    }
    glBindVertexArray(0);
}

// Returns the average number of fragments drawn per pixel by rendering one extra frame. A 100 by
// 100 screen filled twice gives 20000 / 10000 = 2. Fragments that fail the depth test add nothing.
double Renderer::CountFragments() {
    Impl& r = *impl_;
    if (!r.countTarget) r.countTarget = std::make_unique<Framebuffer>(Screen::width(), Screen::height());
    // RenderFrame resets the statistics, so the real frame's numbers are put back afterwards.
    const RenderStats kept = stats_;
    r.counting = true;
    RenderFrame();
    r.counting = false;
    stats_ = kept;
    // Has to follow the counting frame directly, while its target is still bound.
    const std::vector<uint8_t> counts = ReadPixelsTopDown(r.width, r.height);
    double total = 0;
    // Every channel holds the same count, so reading the first of each four bytes is enough.
    for (size_t i = 0; i < counts.size(); i += 4) total += counts[i];
    return r.width > 0 && r.height > 0 ? total / (static_cast<double>(r.width) * r.height) : 0;
}

// Returns the last frame at the size it was drawn, even if the screen has changed since. Both
// pointers must be valid.
std::vector<uint8_t> Renderer::ReadPixels(int* width, int* height) {
    if (impl_->offscreen) impl_->offscreen->Bind();
    *width = impl_->width;
    *height = impl_->height;
    return ReadPixelsTopDown(impl_->width, impl_->height);
}

// Returns false when no frame exists yet or the file cannot be written; the reason goes to why,
// which may be null.
bool Renderer::SaveScreenshot(const std::filesystem::path& path, std::string* why) {
    int w = 0, h = 0;
    if (impl_->width == 0) {
        if (why) *why = "no frame has been drawn";
        return false;
    }
    const std::vector<uint8_t> pixels = ReadPixels(&w, &h);
    if (!WritePng(path, w, h, pixels)) {
        if (why) *why = "cannot write " + path.string();
        return false;
    }
    return true;
}

Renderer& AddRenderer(Engine& engine, GlContext& context) {
    Renderer& renderer = engine.AddSystem<Renderer>(context);
    // Haptics must already be running on the engine for the shake to be hooked up; otherwise the
    // renderer works without it. Either kind of pulse sets the timer back to 0.15 seconds, so
    // pulses in quick succession restart the shake and do not add up.
    if (Event<HapticPulse>* pulsed = Haptics::pulsed())
        pulsed->Add(&renderer, [&renderer](HapticPulse) { renderer.shakeSeconds = 0.15f; });
    return renderer;
}

}  // namespace bassline
