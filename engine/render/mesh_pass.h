#pragma once
// The opaque and see-through passes: every gathered mesh instance, lit. Low: the directional
// light and ambient worked out per vertex, in the stored colours (the look of the first
// renderer). High: per pixel, in linear colour, with a sky and ground ambient, the directional
// light and the frame's point lights falling off with distance (read from the light grid, one
// fetch for all of them), emission added, then the
// filmic tone curve (which also applies the display's gamma) and a soft vignette: the frame
// leaves this pass in display colours, so multisampling resolves what the eye sees. The glow
// pass draws the glowing instances again, small and soft, for the bloom.
#include "engine/render/frame_view.h"
#include "engine/render/instanced_meshes.h"
#include "engine/render/scene_gather.h"
#include "engine/render/shader_program.h"

namespace bassline {

struct SceneLighting {
    Vector3 direction{0, -1, 0};  // the way the light travels, unit length
    // Low: stored colours.
    Vector3 color{0.28f, 0.27f, 0.26f};
    Vector3 ambient{0.42f, 0.39f, 0.5f};
    // High: linear colours.
    Vector3 sunColor{0.3f, 0.28f, 0.3f};
    Vector3 skyAmbient{0.12f, 0.1f, 0.18f};
    Vector3 groundAmbient{0.04f, 0.03f, 0.06f};
    float exposure = 1;
    float vignette = 0.4f;  // how much darker the corners are, 0 to 1
};

class MeshPass {
public:
    MeshPass();
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    void DrawOpaque(InstancedMeshes& meshes, const GatheredScene& scene, const FrameView& view, const SceneLighting& lighting,
                    RenderStats& stats);
    void DrawTransparent(InstancedMeshes& meshes, const GatheredScene& scene, const FrameView& view,
                         const SceneLighting& lighting, RenderStats& stats);
    // Adds what glows into the bound glow image, whose texels are `texel` apart on the screen
    // (-1..1 across), drawn a few times a little apart so it comes out soft. No depth test:
    // the glow of a light bleeds a little over what stands before it, as in a camera.
    void DrawGlow(InstancedMeshes& meshes, const GatheredScene& scene, const FrameView& view, const SceneLighting& lighting,
                  Vector2 texel, RenderStats& stats);

private:
    void Use(const FrameView& view, const GatheredScene& scene, const SceneLighting& lighting);
    void DrawAll(InstancedMeshes& meshes, const std::array<std::array<std::vector<MeshInstance>, kDetailLevels>, kShapeCount>& lists,
                 RenderStats& stats);

    ShaderProgram low_, high_, glow_, count_;
    unsigned gridTexture_ = 0;
    const GatheredScene* uploadedGrid_ = nullptr;
};

}  // namespace bassline
