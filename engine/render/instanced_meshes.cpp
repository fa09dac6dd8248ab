/*
 * Uploads a primitive mesh to the GPU the first time it is drawn, then draws a whole list of its
 * copies with one instanced call. Draw asks Get for the mesh's buffers, refills the instance
 * buffer from the list and issues the call with the program the caller has bound. The GL objects
 * stay in meshes_ until the destructor, so a GL context must be current for drawing and for
 * destruction.
 */
#include "engine/render/instanced_meshes.h"

#include <epoxy/gl.h>

#include <cstdint>

#include "engine/render/primitive_mesh.h"

namespace bassline {
namespace {

// Attribute locations every mesh program shares.
constexpr GLuint kPosition = 0, kNormal = 1, kModel = 2, kNormalMatrix = 6, kColor = 9, kEmission = 10;

// Records into the bound vertex array, reading from the buffer bound to GL_ARRAY_BUFFER. The
// divisor of 1 steps the attribute once per instance rather than per vertex.
void InstanceAttribute(GLuint location, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), reinterpret_cast<void*>(offset));
    glVertexAttribDivisor(location, 1);
}

}  // namespace

InstancedMeshes::InstancedMeshes() = default;

InstancedMeshes::~InstancedMeshes() {
    for (auto& details : meshes_)
        for (Gpu& gpu : details) {
            if (!gpu.vao) continue;
            glDeleteBuffers(1, &gpu.vertices);
            glDeleteBuffers(1, &gpu.indices);
            glDeleteBuffers(1, &gpu.instances);
            glDeleteVertexArrays(1, &gpu.vao);
        }
}

// A non-zero vao marks a mesh as built. Neither index is checked, so detail must be 0 to 3.
InstancedMeshes::Gpu& InstancedMeshes::Get(PrimitiveShape shape, int detail) {
    Gpu& gpu = meshes_[static_cast<size_t>(shape)][static_cast<size_t>(detail)];
    if (gpu.vao) return gpu;
    // Must outlive `data`, which refers to it for details above 0.
    const PrimitiveMesh coarse =
        detail > 0 ? BuildPrimitiveMesh(shape, kDetailSegments[static_cast<size_t>(detail)]) : PrimitiveMesh{};
    const PrimitiveMesh& data = detail > 0 ? coarse : GetPrimitiveMesh(shape);
    std::vector<float> interleaved;
    interleaved.reserve(data.positions.size() * 6);
    for (size_t i = 0; i < data.positions.size(); ++i)
        interleaved.insert(interleaved.end(), {data.positions[i].x, data.positions[i].y, data.positions[i].z,
                                               data.normals[i].x, data.normals[i].y, data.normals[i].z});
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glGenBuffers(1, &gpu.indices);
    // The index buffer binding belongs to the vertex array, so it has to be made while that is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    gpu.indexCount = static_cast<int>(data.indices.size());
    // Gets no storage here: instanceCapacity is still 0, so the first Draw allocates it.
    glGenBuffers(1, &gpu.instances);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
    // A mat4 attribute takes four locations, one per column: 2 to 5, at byte offsets 0, 16, 32 and
    // 48.
    for (GLuint i = 0; i < 4; ++i) InstanceAttribute(kModel + i, offsetof(MeshInstance, model) + i * sizeof(Vector4));
    InstanceAttribute(kNormalMatrix, offsetof(MeshInstance, normal0));
    InstanceAttribute(kNormalMatrix + 1, offsetof(MeshInstance, normal1));
    InstanceAttribute(kNormalMatrix + 2, offsetof(MeshInstance, normal2));
    InstanceAttribute(kColor, offsetof(MeshInstance, color));
    InstanceAttribute(kEmission, offsetof(MeshInstance, emission));
    glBindVertexArray(0);
    return gpu;
}

void InstancedMeshes::Draw(PrimitiveShape shape, int detail, const std::vector<MeshInstance>& list, RenderStats& stats) {
    if (list.empty()) return;
    Gpu& gpu = Get(shape, detail);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
    const auto bytes = static_cast<GLsizeiptr>(list.size() * sizeof(MeshInstance));
    // Capacity is in bytes. Doubling spares reallocations as lists grow: at 144 bytes an instance,
    // 10 instances need 1440, get 2880, and the buffer then serves up to 20.
    if (bytes > gpu.instanceCapacity) {
        gpu.instanceCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, gpu.instanceCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, list.data());
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(list.size()));
    ++stats.drawCalls;
    stats.meshInstances += static_cast<int>(list.size());
    stats.triangles += static_cast<long>(gpu.indexCount / 3) * static_cast<long>(list.size());
}

}  // namespace bassline
