#pragma once
// Blob shadows: a dark disc on the floor under each character, one instanced draw, laid just
// above the floor. Low: a disc whose edge fades out (the first renderer's); high: a wider, softer
// falloff from the centre out.
#include "engine/render/frame_view.h"
#include "engine/render/instanced_meshes.h"
#include "engine/render/scene_gather.h"
#include "engine/render/shader_program.h"

namespace bassline {

class ShadowPass {
public:
    ShadowPass();
    void Draw(InstancedMeshes& meshes, const GatheredScene& scene, const FrameView& view, RenderStats& stats);

private:
    ShaderProgram low_, high_, count_;
};

}  // namespace bassline
