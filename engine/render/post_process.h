#pragma once
// The high setting's frame around the scene passes, in as few changes of target as it can (on a
// software rasteriser each one waits for every thread): first the glowing instances alone into
// a glow image an eighth of the size (drawn a few times a little apart, so it is already soft:
// no blur pass of its own; the composite reads it through a small tent); then the scene into a 4x multisampled target (fewer samples where
// the GPU offers fewer; straight into the output where it offers none); then the resolve into
// the output and, on it, the glow, only in the tiles of the screen near something glowing. The
// tone curve and the vignette are applied by the mesh pass itself.
#include <vector>

#include "engine/core/math.h"
#include "engine/render/glow_tiles.h"
#include "engine/render/render_stats.h"
#include "engine/render/shader_program.h"

namespace bassline {

struct FrameView;
struct GlowBounds;

struct PostSettings {
    float bloomStrength = 1.6f;
    float vignette = 0.4f;  // how much darker the corners are, 0 to 1 (the mesh pass applies it)
};

class PostProcess {
public:
    PostProcess();
    ~PostProcess();
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;

    static constexpr int kWantedSamples = 4;
    static constexpr int kBloomDivisor = 8;
    static constexpr int kTilePixels = 32;

    // Makes or resizes the targets for a frame into `output` (a framebuffer, 0: the window's)
    // and binds the glow image, cleared: the glowing instances are drawn into it next.
    void BeginGlow(unsigned output, int width, int height);
    // The distance between the glow image's texels on the screen (-1..1 across).
    Vector2 glowTexel() const;
    // Binds the target the scene is drawn into and clears it.
    void BeginScene(float clearR, float clearG, float clearB);
    // Resolves the scene into the output.
    void ResolveScene(RenderStats& stats);
    // Adds the glow onto the output near `glows`.
    void CompositeGlow(const std::vector<GlowBounds>& glows, const FrameView& view, const PostSettings& settings,
                       RenderStats& stats);
    // Frees the targets (the low setting needs none); the next BeginGlow makes them again.
    void Release();
    int samples() const { return samples_; }

    // Fragments the post-processing of the last frame shaded (resolve, glow image, tiles).
    double lastFragments() const { return lastFragments_; }

private:
    struct Target {
        unsigned fbo = 0, color = 0, depth = 0;  // colour: a texture, or a renderbuffer when multisampled
        int width = 0, height = 0;
    };
    void Make(int width, int height);

    ShaderProgram composite_;
    unsigned vao_ = 0, tileBuffer_ = 0;
    int samples_ = 0;
    int width_ = 0, height_ = 0;
    unsigned output_ = 0;
    unsigned multisampledFormat_ = 0;
    Target multisampled_, glow_;
    GlowTiles tiles_;
    std::vector<float> tileVertices_;
    double lastFragments_ = 0;
};

}  // namespace bassline
