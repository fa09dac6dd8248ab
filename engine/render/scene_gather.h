#pragma once
// The first pass of a frame: from the render world's flat lists to what the GPU passes draw.
// Each mesh renderer in view becomes an instance of its shape (posed by the Animators above it,
// coloured by its material for the frame's quality, coarse when small on the screen), opaque
// ones sorted near to far so hidden surfaces cost no shading, see-through ones far to near, and
// glowing ones listed again for the bloom; blob shadows become discs; the strongest point
// lights in view are chosen. Nothing here touches the GPU.
#include <array>
#include <vector>

#include "engine/anim/pose_table.h"
#include "engine/render/frame_view.h"
#include "engine/render/instanced_meshes.h"
#include "engine/render/light_grid.h"
#include "engine/render/mesh_instance.h"

namespace bassline {

class AnimationSystem;
class RenderWorld;

// At most this many point lights light a frame.
inline constexpr int kMaxPointLights = 16;

struct GatheredLight {
    Vector3 position{0, 0, 0};
    float range = 1;
    Vector3 color{0, 0, 0};  // linear, times the intensity
};

// Where something glows, for the bloom to know where to look: the box around the instance.
struct GlowBounds {
    Matrix4 model{1};
    Vector3 halfExtent{0.5f, 0.5f, 0.5f};  // of the primitive, before `model`
};

struct GatheredScene {
    // [shape][detail]
    std::array<std::array<std::vector<MeshInstance>, kDetailLevels>, kShapeCount> opaque, transparent;
    // The high setting's glowing instances (emission.a > 0), drawn again for the bloom.
    std::array<std::array<std::vector<MeshInstance>, kDetailLevels>, kShapeCount> glowing;
    std::vector<GlowBounds> glowBounds;
    std::vector<MeshInstance> shadows;  // unit discs; colour alpha: opacity
    std::vector<GatheredLight> lights;
    LightGrid lightGrid;  // the lights over the floor (high setting)
    int culled = 0;
};

// Colour as the high setting computes light with it (linear) from the stored sRGB.
Vector3 LinearFromSrgb(const Vector3& srgb);
// How much of an emitted linear colour glows: none for the faint self-light most surfaces
// have, all of it for neon.
float GlowOf(const Vector3& emittedLinear);

class SceneGather {
public:
    // Fills `out` (cleared first, its memory kept from frame to frame).
    void Gather(const RenderWorld& world, const AnimationSystem* animation, const FrameView& view, GatheredScene& out);

private:
    struct Sorted {
        float depth;
        uint32_t order;  // ties keep the list's order, so pictures repeat
        MeshInstance instance;
    };
    std::array<std::array<std::vector<Sorted>, kDetailLevels>, kShapeCount> opaque_, transparent_;
    PoseTable poses_;
};

}  // namespace bassline
