#pragma once
// Draws the frame with OpenGL ES 3 in passes: gather (the render world's flat lists to
// instances), opaque meshes, blob shadows, see-through meshes, particles, world canvases, then
// on the high setting the post-processing (multisample resolve, bloom, vignette), and last the
// screen canvases. See docs/rendering.md.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/engine_core.h"
#include "engine/render/post_process.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_stats.h"

namespace bassline {

class GlContext;

struct LightSettings {
    Vector3 direction = glm::normalize(Vector3(-0.3f, -1.0f, 0.35f));  // the way the light travels
    // Low, in stored colours: close to the look the club was first drawn with.
    Color color{0.28f, 0.27f, 0.26f, 1};
    Color ambient{0.42f, 0.39f, 0.5f, 1};
    // High, in linear colours: a dim directional light, ambient from above and below, and an
    // exposure before the tone curve; the point lights do the rest.
    Color sunColor{0.4f, 0.36f, 0.4f, 1};
    Color skyAmbient{0.5f, 0.42f, 0.66f, 1};
    Color groundAmbient{0.2f, 0.16f, 0.28f, 1};
    float exposure = 1.0f;
};

class Renderer : public EngineSystem {
public:
    // The preference that keeps the quality: 0 low, 1 high (the default).
    static constexpr const char* kGraphicsPreference = "Graphics";
    // The battery saver (1 on, 0 off, the default): the low quality whatever "Graphics" says,
    // and the window's frames held to 30 a second.
    static constexpr const char* kBatterySaverPreference = "BatterySaver";
    // The quality the kept preferences ask for: low under the battery saver, else "Graphics".
    static RenderQuality QualityFromPreferences();

    // Draws into `context`; an off-screen context gets a framebuffer of the screen's size.
    explicit Renderer(GlContext& context, RenderQuality quality = RenderQuality::High);
    ~Renderer() override;

    void OnPhase(FramePhase phase) override;
    // Draws one frame now (also what the render phase does).
    void RenderFrame();

    RenderQuality quality() const { return quality_; }
    // From the next frame on; switching to low frees what only high needs.
    void SetQuality(RenderQuality quality);
    // Samples per pixel the last frame was drawn with (1: none).
    int samples() const { return samples_; }

    // Draws the scene once more into a counting target, every fragment adding one, and gives
    // the fragments shaded per pixel of the screen, the last frame's post-processing included:
    // what the frame costs a fill-bound GPU.
    double CountFragments();
    // Writes the last drawn frame as a PNG. False, with the reason, when it cannot.
    bool SaveScreenshot(const std::filesystem::path& path, std::string* why = nullptr);
    // RGBA rows from the top of the last drawn frame (alpha always full: the screen is opaque).
    std::vector<uint8_t> ReadPixels(int* width, int* height);

    const RenderStats& stats() const { return stats_; }
    LightSettings light;
    PostSettings post;
    float shakeSeconds = 0;  // a short screen shake in progress

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    GlContext& context_;
    RenderStats stats_;
    RenderQuality quality_;
    int samples_ = 1;
};

// Adds the renderer to an engine whose GL context is current, at the quality the preferences
// keep (QualityFromPreferences).
Renderer& AddRenderer(EngineCore& engine, GlContext& context);
// The quality a value of the preference "Graphics" stands for: 0 low, anything else high.
RenderQuality QualityFromPreference(int value);

}  // namespace bassline
