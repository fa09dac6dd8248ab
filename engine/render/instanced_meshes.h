#pragma once
// The primitive meshes on the GPU, each at four levels of detail, drawn instanced: one draw call
// per shape and detail for every copy of it in a pass.
#include <array>
#include <vector>

#include "engine/render/mesh_instance.h"
#include "engine/render/primitive_shape.h"
#include "engine/render/render_stats.h"

namespace bassline {

inline constexpr int kShapeCount = 6;
// Detail 0 is the full mesh; the others have fewer segments around, for round shapes smaller on
// the screen (a box or a plane is the same at each).
inline constexpr int kDetailLevels = 4;
inline constexpr std::array<int, kDetailLevels> kDetailSegments = {24, 16, 10, 6};

class InstancedMeshes {
public:
    InstancedMeshes();
    ~InstancedMeshes();
    InstancedMeshes(const InstancedMeshes&) = delete;
    InstancedMeshes& operator=(const InstancedMeshes&) = delete;

    // Draws every instance of `list` with the program in use; nothing when it is empty.
    void Draw(PrimitiveShape shape, int detail, const std::vector<MeshInstance>& list, RenderStats& stats);

private:
    struct Gpu {
        unsigned vao = 0, vertices = 0, indices = 0, instances = 0;
        int indexCount = 0;
        long instanceCapacity = 0;
    };
    Gpu& Get(PrimitiveShape shape, int detail);
    std::array<std::array<Gpu, kDetailLevels>, kShapeCount> meshes_{};
};

}  // namespace bassline
