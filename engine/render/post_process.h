#pragma once
// The high setting's frame: the scene is drawn into a 4x multisampled target (fewer samples
// where the GPU offers fewer, none where it offers none), resolved into a texture, and put on
// the output in one full-screen pass that adds the bloom and darkens the corners. The bloom
// comes from the glowing parts only (the resolved image times its alpha, the glow mask),
// shrunk to a quarter of the size and blurred there, so it costs little.
#include "engine/render/render_stats.h"
#include "engine/render/shader_program.h"

namespace bassline {

struct PostSettings {
    float bloomStrength = 1.4f;
    float vignette = 0.45f;  // how much the corners darken, 0 to 1
};

class PostProcess {
public:
    PostProcess();
    ~PostProcess();
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;

    static constexpr int kWantedSamples = 4;
    static constexpr int kBloomDivisor = 4;

    // Binds the target the scene is drawn into, made or resized for this frame, and clears it.
    void BeginScene(int width, int height, float clearR, float clearG, float clearB);
    // Resolves, blooms and composites into the framebuffer `output` (0: the window's).
    void Finish(unsigned output, const PostSettings& settings, RenderStats& stats);
    // Frees the targets (the low setting needs none); the next BeginScene makes them again.
    void Release();
    int samples() const { return samples_; }

    // Fragments the post-processing passes of a frame of this size shade.
    static double Fragments(int width, int height);

private:
    struct Target {
        unsigned fbo = 0, color = 0, depth = 0;  // colour: a texture, or a renderbuffer when multisampled
        int width = 0, height = 0;
    };
    void Make(int width, int height);
    static void Free(Target& target);
    void FullScreen(const ShaderProgram& program, const Target& into, unsigned texture);

    ShaderProgram downsample_, blurH_, blurV_, composite_;
    unsigned vao_ = 0;
    int samples_ = 0;
    int width_ = 0, height_ = 0;
    Target multisampled_, resolved_, bloomA_, bloomB_;
};

}  // namespace bassline
