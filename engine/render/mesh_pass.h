#pragma once
// The opaque and see-through passes: every gathered mesh instance, lit. Low: the directional
// light and ambient worked out per vertex, in the stored colours (the look of the first
// renderer). High: per pixel, in linear colour, with a sky and ground ambient, the directional
// light and the frame's point lights falling off with distance, emission added, then the
// filmic tone curve; the alpha it writes is the glow mask the bloom reads.
#include "engine/render/frame_view.h"
#include "engine/render/instanced_meshes.h"
#include "engine/render/scene_gather.h"
#include "engine/render/shader_program.h"

namespace bassline {

struct SceneLighting {
    Vector3 direction{0, -1, 0};  // the way the light travels, unit length
    // Low: stored colours.
    Vector3 color{0.8f, 0.76f, 0.72f};
    Vector3 ambient{0.5f, 0.46f, 0.58f};
    // High: linear colours.
    Vector3 sunColor{0.3f, 0.28f, 0.3f};
    Vector3 skyAmbient{0.12f, 0.1f, 0.18f};
    Vector3 groundAmbient{0.04f, 0.03f, 0.06f};
    float exposure = 1;
};

class MeshPass {
public:
    MeshPass();

    void DrawOpaque(InstancedMeshes& meshes, const GatheredScene& scene, const FrameView& view, const SceneLighting& lighting,
                    RenderStats& stats);
    void DrawTransparent(InstancedMeshes& meshes, const GatheredScene& scene, const FrameView& view,
                         const SceneLighting& lighting, RenderStats& stats);

private:
    void Use(const FrameView& view, const GatheredScene& scene, const SceneLighting& lighting, bool transparent);
    void DrawAll(InstancedMeshes& meshes, const std::array<std::array<std::vector<MeshInstance>, kDetailLevels>, kShapeCount>& lists,
                 RenderStats& stats);

    ShaderProgram low_, high_, count_;
};

}  // namespace bassline
