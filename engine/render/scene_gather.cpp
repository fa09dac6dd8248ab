/*
 * Turns the registered mesh renderers, blob shadows and point lights into the instance lists of
 * one frame. Gather works in a fixed order: it empties the lists, rebuilds the poses, culls the
 * renderers and drops them into buckets by shape and detail, sorts each bucket into the output,
 * then adds the shadow discs and picks the lights. The sorting buckets are members, so their
 * memory serves the next frame too. On the high setting colours become linear and glowing
 * instances are listed as well; otherwise the stored colours pass through unchanged.
 */
#include "engine/render/scene_gather.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/pose_table.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/point_light.h"
#include "engine/render/render_world.h"

namespace bassline {
namespace {

// Radius of the sphere around each unit primitive (see primitive_mesh.h for their sizes).
constexpr std::array<float, kShapeCount> kUnitRadius = {
    0.8660254f,  // box
    1.1180340f,  // cylinder: radius 0.5, height 2
    0.5f,        // sphere
    1.1180340f,  // capsule
    0.5f,        // disc
    0.7071068f,  // plane
};
// Half the size of the box around each unit primitive.
const std::array<Vector3, kShapeCount> kHalfExtent = {
    Vector3(0.5f, 0.5f, 0.5f), Vector3(0.5f, 1, 0.5f), Vector3(0.5f, 0.5f, 0.5f),
    Vector3(0.5f, 1, 0.5f),    Vector3(0.5f, 0, 0.5f), Vector3(0.5f, 0, 0.5f),
};
// The detail of a round shape by its girth on the screen (the radius of the circle it turns
// about its own y axis, in pixels): the fewest segments whose sides stray from the true circle by
// under about 0.7 px (r (1 - cos(pi / n))): 6 under 5 px, 10 under 14, 16 under 32, else 24.
constexpr std::array<float, kDetailLevels - 1> kDetailBelowPixels = {32, 14, 5};

// The thresholds fall as the detail number rises, and the loop stops at the first one the girth is
// not below. 20 px is under 32 but not under 14 and gives level 1; 4 px is under all three and
// gives level 3, the coarsest.
size_t DetailForGirth(float pixels) {
    size_t detail = 0;
    while (detail < kDetailBelowPixels.size() && pixels < kDetailBelowPixels[detail]) ++detail;
    return detail;
}

// Box and plane have no curve to approximate, so Gather keeps them at detail 0.
bool IsRound(PrimitiveShape shape) { return shape != PrimitiveShape::Box && shape != PrimitiveShape::Plane; }

// Length of the longest of the three axis columns, compared as squares so that one root is enough.
// Scales of 1, 3 and 2 give 3, which keeps a scaled bounding sphere around the shape when the
// scale is uneven.
float MaxScale(const Matrix4& m) {
    return std::sqrt(std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                               glm::dot(Vector3(m[2]), Vector3(m[2]))}));
}

// The round shapes are a profile of radius 0.5 turned about y: how smooth they look depends on
// the circle's size after scaling in x and z, not on how long they are (a thin limb is coarse).
float GirthRadius(const Matrix4& m) {
    // The wider of x and z decides: scales of 2 and 4 give 0.5 * 4 = 2.
    return 0.5f * std::sqrt(std::max(glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[2]), Vector3(m[2]))));
}

// The standard sRGB decoding curve, a straight piece near black and a power above it; 0.5 becomes
// about 0.214. The clamp means a stored value above 1 counts as 1, so anything brighter has to
// come from a factor applied afterwards.
float SrgbToLinear(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Vector4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Normals go through the inverse transpose, or an uneven scale would tilt them off the surface. A
// matrix flattened along an axis has no inverse, so the model matrix itself stands in. The limit
// is tiny because the determinant multiplies three scales: a uniform 0.001 gives 1e-9 and is still
// inverted.
void SetNormalMatrix(MeshInstance& instance) {
    const glm::mat3 m(instance.model);
    const float det = glm::determinant(m);
    const glm::mat3 n = std::abs(det) > 1e-18f ? glm::transpose(glm::inverse(m)) : m;
    instance.normal0 = Vector4(n[0], 0);
    instance.normal1 = Vector4(n[1], 0);
    instance.normal2 = Vector4(n[2], 0);
}

}  // namespace

Vector3 LinearFromSrgb(const Vector3& srgb) { return {SrgbToLinear(srgb.r), SrgbToLinear(srgb.g), SrgbToLinear(srgb.b)}; }

// A peak of 0.4 gives 0, 0.8 gives 0.3, and 1.5 or more gives 1. Taking the peak and not a sum
// lets a pure blue glow as readily as a white.
float GlowOf(const Vector3& emittedLinear) {
    const float peak = std::max({emittedLinear.r, emittedLinear.g, emittedLinear.b});
    return std::clamp(peak - 0.5f, 0.0f, 1.0f);
}

void SceneGather::Gather(const RenderWorld& world, const AnimationSystem* animation, const FrameView& view, GatheredScene& out) {
    // The opaque and transparent output lists are not cleared here because `fill` does that below.
    for (int s = 0; s < kShapeCount; ++s)
        for (int d = 0; d < kDetailLevels; ++d) {
            opaque_[static_cast<size_t>(s)][static_cast<size_t>(d)].clear();
            transparent_[static_cast<size_t>(s)][static_cast<size_t>(d)].clear();
            out.glowing[static_cast<size_t>(s)][static_cast<size_t>(d)].clear();
        }
    out.glowBounds.clear();
    out.shadows.clear();
    out.lights.clear();
    out.culled = 0;
    const bool high = view.quality == RenderQuality::High;

    // Each figure's pose, as corrections of the world matrices below its Animator and joints.
    if (animation)
        poses_.Build(*animation);
    else
        poses_ = PoseTable();

    uint32_t order = 0;
    for (const MeshRenderer* renderer : world.meshRenderers.items()) {
        // Counted before any skip, so the number is the renderer's place in the world's list and
        // does not shift when others are culled.
        ++order;
        const Material* material = renderer->sharedMaterial();
        const Color color = material ? material->color : Color::white();
        if (color.a <= 0) continue;  // drawn, it would show nothing
        MeshInstance instance;
        // The posed matrix also feeds the culling, depth and detail below, so an animated limb is
        // judged where it is drawn.
        instance.model = poses_.PosedWorld(*renderer->transform());
        const auto shape = static_cast<size_t>(renderer->shape);
        const Vector3 centre(instance.model[3]);
        const float radius = kUnitRadius[shape] * MaxScale(instance.model);
        if (view.hasCamera && !view.SphereVisible(centre, radius)) {
            ++out.culled;
            continue;
        }
        const float depth = view.Depth(centre);
        // Pixels are the world radius times the pixels per unit at depth one, divided by depth:
        // 0.5 * 800 / 20 = 20 px, level 1. The floor of 0.01 prevents a division by zero or a
        // negative size for a centre at or behind the camera's plane.
        const size_t detail =
            IsRound(renderer->shape)
                ? DetailForGirth(GirthRadius(instance.model) * view.pixelsPerUnitAtDepthOne / std::max(depth, 0.01f))
                : 0;
        // Left until after the cull, so hidden renderers do not cost a matrix inverse.
        SetNormalMatrix(instance);
        const Color emission = material ? material->emission : Color::black();
        if (high) {
            instance.color = Vector4(LinearFromSrgb({color.r, color.g, color.b}), color.a);
            // The strength multiplies after the decoding, so emission can pass 1 here: a full
            // channel with strength 2 gives 2.
            const Vector3 emitted = LinearFromSrgb({emission.r, emission.g, emission.b}) * (material ? material->emissionStrength : 1.0f);
            instance.emission = Vector4(emitted, GlowOf(emitted));
            if (instance.emission.a > 0) {
                out.glowing[shape][detail].push_back(instance);
                out.glowBounds.push_back({instance.model, kHalfExtent[shape]});
            }
        } else {
            instance.color = ToVec4(color);
            instance.emission = Vector4(emission.r, emission.g, emission.b, 0);
        }
        // The limit sits just under 1 so that an alpha of 0.9995 still counts as opaque.
        if (color.a < 0.999f)
            transparent_[shape][detail].push_back({depth, order, instance});
        else
            opaque_[shape][detail].push_back({depth, order, instance});
    }
    // std::sort does not keep equal entries in place, so ties need the explicit comparison of
    // `order`.
    auto nearFirst = [](const Sorted& a, const Sorted& b) { return a.depth < b.depth || (a.depth == b.depth && a.order < b.order); };
    auto farFirst = [](const Sorted& a, const Sorted& b) { return a.depth > b.depth || (a.depth == b.depth && a.order < b.order); };
    for (size_t s = 0; s < kShapeCount; ++s)
        for (size_t d = 0; d < kDetailLevels; ++d) {
            // Each bucket is sorted by itself: depth order holds within one shape and detail, not
            // across buckets.
            auto fill = [](std::vector<Sorted>& sorted, std::vector<MeshInstance>& list, auto less) {
                std::sort(sorted.begin(), sorted.end(), less);
                list.clear();
                list.reserve(sorted.size());
                for (const Sorted& entry : sorted) list.push_back(entry.instance);
            };
            fill(opaque_[s][d], out.opaque[s][d], nearFirst);
            fill(transparent_[s][d], out.transparent[s][d], farFirst);
        }

    for (const BlobShadow* blob : world.blobShadows.items()) {
        if (blob->opacity <= 0 || blob->radius <= 0) continue;
        const Vector3 p = blob->transform()->position();
        // The object's own height is ignored, so the shadow stays on the floor when its object
        // rises.
        const Vector3 centre(p.x, blob->floorHeight, p.z);
        if (view.hasCamera && !view.SphereVisible(centre, blob->radius)) continue;
        MeshInstance disc;
        // The unit disc has radius 0.5, hence the doubling: a blob radius of 0.4 scales it by 0.8.
        disc.model = glm::translate(Matrix4(1), centre) * glm::scale(Matrix4(1), Vector3(blob->radius * 2, 1, blob->radius * 2));
        disc.color = Vector4(0, 0, 0, blob->opacity);
        out.shadows.push_back(disc);
    }

        // The strongest lights whose reach is in view; among equals the earlier in the list.
    struct Candidate {
        float score;
        uint32_t order;
        GatheredLight light;
    };
    std::vector<Candidate> candidates;
    uint32_t lightOrder = 0;
    for (const PointLight* light : world.pointLights.items()) {
        ++lightOrder;
        // Written as a negated comparison so that NaN is skipped along with zero and negative
        // values; a NaN score would also break the ordering the sort relies on.
        if (!(light->intensity > 0) || !(light->range > 0)) continue;
        const Vector3 color = LinearFromSrgb({light->color.r, light->color.g, light->color.b}) * light->intensity;
        const float score = std::max({color.r, color.g, color.b});
        if (!(score > 0)) continue;
        const Vector3 position = light->transform()->position();
        // The range is the tested radius, so a light outside the view stays in while its reach
        // touches it.
        if (view.hasCamera && !view.SphereVisible(position, light->range)) continue;
        candidates.push_back({score, lightOrder, {position, light->range, color}});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.score > b.score || (a.score == b.score && a.order < b.order); });
    // The cap comes after culling and sorting: of 20 candidates the four weakest are dropped.
    for (size_t i = 0; i < candidates.size() && i < static_cast<size_t>(kMaxPointLights); ++i) out.lights.push_back(candidates[i].light);
    // Runs last because the grid is made from the final, capped list. On other settings it is left
    // untouched, so its contents belong to this frame only when the quality is high.
    if (high) out.lightGrid.Build(out.lights);
}

}  // namespace bassline
