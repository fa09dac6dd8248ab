#pragma once
// Draws the scene with OpenGL ES 3: primitive meshes under one directional light with ambient,
// blob shadows, particles as billboards, then world and screen canvases. Meshes are drawn
// instanced, one call per mesh and material.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/platform/engine.h"

namespace bassline {

class Framebuffer;
class FontAtlas;
class ShaderProgram;
class GlContext;

struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int uiQuads = 0;
};

struct LightSettings {
    Vector3 direction = glm::normalize(Vector3(-0.3f, -1.0f, 0.35f));  // the way the light travels
    Color color{0.8f, 0.76f, 0.72f, 1};
    Color ambient{0.5f, 0.46f, 0.58f, 1};
};

class Renderer : public EngineSystem {
public:
    // Draws into `context`; an off-screen context gets a framebuffer of the screen's size.
    explicit Renderer(GlContext& context);
    ~Renderer() override;

    void OnPhase(FramePhase phase) override;
    // Draws one frame now (also what the render phase does).
    void RenderFrame();
    // Writes the last drawn frame as a PNG. False, with the reason, when it cannot.
    bool SaveScreenshot(const std::filesystem::path& path, std::string* why = nullptr);
    // Draws the scene once more into a counting target, every fragment adding one, and gives
    // the fragments shaded per pixel of the screen: what the frame costs a fill-bound GPU.
    double CountFragments();
    // RGBA rows from the top of the last drawn frame.
    std::vector<uint8_t> ReadPixels(int* width, int* height);

    const RenderStats& stats() const { return stats_; }
    LightSettings light;
    float shakeSeconds = 0;  // a short screen shake in progress

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    GlContext& context_;
    RenderStats stats_;
};

// Adds the renderer to an engine whose GL context is current.
Renderer& AddRenderer(Engine& engine, GlContext& context);

}  // namespace bassline
