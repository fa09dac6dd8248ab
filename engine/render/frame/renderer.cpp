/*
 * Draws a whole frame when the render phase arrives, and can also measure its overdraw or read it
 * back as a picture. RenderFrame chooses the target, builds the view, gathers the scene and runs
 * the passes from opaque geometry to world canvases, with screen canvases last. At high quality
 * with a camera the scene goes through post-processing; otherwise it is drawn straight into the
 * target. CountFragments runs the same path with the counting flag set, so both share the state in
 * Impl.
 */
#include "engine/render/frame/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/fx/particle_simulation.h"
#include "engine/render/frame/canvas_pass.h"
#include "engine/platform/haptics.h"
#include "engine/store/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/frame_view.h"
#include "engine/render/framebuffer.h"
#include "engine/platform/gl_context.h"
#include "engine/render/instanced_meshes.h"
#include "engine/render/mesh_pass.h"
#include "engine/render/particle_pass.h"
#include "engine/platform/file_io.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_world.h"
#include "engine/render/scene_gather.h"
#include "engine/render/shadow_pass.h"

namespace bassline {
namespace {

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

// Holds what owns GL objects, so that all of it can be created and destroyed while the context is
// current. The size is that of the last frame and stays 0 until one is drawn.
struct Renderer::Impl {
    InstancedMeshes meshes;
    SceneGather gather;
    GatheredScene scene;
    MeshPass meshPass;
    ShadowPass shadowPass;
    ParticlePass particlePass;
    CanvasPass canvasPass;
    PostProcess postProcess;
    std::unique_ptr<Framebuffer> offscreen;
    std::unique_ptr<Framebuffer> countTarget;
    bool counting = false;
    int width = 0, height = 0;
};

Renderer::Renderer(GlContext& context, RenderQuality quality) : context_(context), quality_(quality) {
    // Must precede Impl, whose passes create GL objects as they are constructed.
    context_.MakeCurrent();
    impl_ = std::make_unique<Impl>();
    if (context_.offscreen()) impl_->offscreen = std::make_unique<Framebuffer>(Screen::width(), Screen::height());
}

Renderer::~Renderer() {
    context_.MakeCurrent();
    // Reset by hand while the context is current; left to the implicit member destruction, nothing
    // here would guarantee that order.
    impl_.reset();
}

void Renderer::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Render) RenderFrame();
}

void Renderer::SetQuality(RenderQuality quality) {
    if (quality == quality_) return;
    quality_ = quality;
    // Low quality does not draw through post-processing, so its resources are released at once.
    // This may be called between frames, hence MakeCurrent first.
    if (quality_ == RenderQuality::Low) {
        context_.MakeCurrent();
        impl_->postProcess.Release();
    }
}

void Renderer::RenderFrame() {
    const auto start = std::chrono::steady_clock::now();
    stats_ = {};
    Impl& r = *impl_;
    r.width = Screen::width();
    r.height = Screen::height();
    // 0 is the window's own framebuffer. Counting takes precedence over the offscreen target, so a
    // measurement does not overwrite the picture.
    unsigned output = 0;
    if (r.counting) {
        r.countTarget->Resize(r.width, r.height);
        output = r.countTarget->id();
    } else if (r.offscreen) {
        r.offscreen->Resize(r.width, r.height);
        output = r.offscreen->id();
    }

    FrameView view;
    view.width = r.width;
    view.height = r.height;
    view.quality = quality_;
    view.counting = r.counting;
    Camera* camera = Camera::main();
    // Without a camera the frame is still cleared and the screen canvases are drawn.
    const Color background = camera ? camera->backgroundColor : Color(0.05f, 0.04f, 0.08f, 1);
    if (camera) {
        Matrix4 shaken = camera->worldToCameraMatrix();
        // A counting pass neither shakes nor uses up the remaining time.
        if (shakeSeconds > 0 && !r.counting) {
            const float t = static_cast<float>(Time::unscaledTime()) * 90.0f;
            // Multiplied from the left, the offset acts in camera space, along the view's right
            // and up axes. Its strength fades with the time left: 0.06 units at 0.15 s, 0.03 at
            // 0.075 s.
            shaken = glm::translate(Matrix4(1), Vector3(std::sin(t), std::cos(t * 1.3f), 0) * 0.06f * (shakeSeconds / 0.15f)) * shaken;
            shakeSeconds = std::max(0.0f, shakeSeconds - Time::unscaledDeltaTime());
        }
        view.SetCamera(*camera, shaken);
    }

    SceneLighting lighting;
    if (camera) {
        // The direction must not be zero, since normalising it would give NaN.
        lighting.direction = glm::normalize(light.direction);
        lighting.color = Rgb(light.color);
        lighting.ambient = Rgb(light.ambient);
        lighting.sunColor = Rgb(light.sunColor);
        lighting.skyAmbient = Rgb(light.skyAmbient);
        lighting.groundAmbient = Rgb(light.groundAmbient);
        lighting.exposure = light.exposure;
        lighting.vignette = post.vignette;
        if (const RenderWorld* world = RenderWorld::Get())
            r.gather.Gather(*world, EngineCore::GetSystem<AnimationSystem>(), view, r.scene);
        stats_.culledInstances = r.scene.culled;
        stats_.pointLights = quality_ == RenderQuality::High ? static_cast<int>(r.scene.lights.size()) : 0;
    }

    // Counting bypasses post-processing, so the scene's fragments land directly in the count
    // target.
    const bool postProcessed = quality_ == RenderQuality::High && camera && !r.counting;
    if (postProcessed) {
        // Glow geometry is drawn before the scene begins; CompositeGlow adds it once the scene is
        // resolved.
        r.postProcess.BeginGlow(output, r.width, r.height);
        r.meshPass.DrawGlow(r.meshes, r.scene, view, lighting, r.postProcess.glowTexel(), stats_);
        r.postProcess.BeginScene(background.r, background.g, background.b);
        samples_ = std::max(1, r.postProcess.samples());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, output);
        glViewport(0, 0, r.width, r.height);
        if (r.counting)
            glClearColor(0, 0, 0, 0);
        else
            glClearColor(background.r, background.g, background.b, 1);
        // glClear leaves depth alone while depth writes are off, so they are switched on first.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        samples_ = 1;
    }

    if (camera) {
        // Opaque geometry comes first, so that what is blended afterwards has finished colours
        // beneath it and depth to test against.
        r.meshPass.DrawOpaque(r.meshes, r.scene, view, lighting, stats_);
        r.shadowPass.Draw(r.meshes, r.scene, view, stats_);
        r.meshPass.DrawTransparent(r.meshes, r.scene, view, lighting, stats_);
        if (const ParticleSimulation* particles = EngineCore::GetSystem<ParticleSimulation>())
            r.particlePass.Draw(*particles, view, stats_);
        r.canvasPass.DrawWorldCanvases(view, stats_);
    }
    if (postProcessed) {
        r.postProcess.ResolveScene(stats_);
        r.postProcess.CompositeGlow(r.scene.glowBounds, view, post, stats_);
    }
    // Post-processing works in targets of its own, so the output is bound again. Screen canvases
    // come after it and are untouched by glow or vignette.
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    glViewport(0, 0, r.width, r.height);
    r.canvasPass.DrawScreenCanvases(view, stats_);
    // A counting pass redraws a frame already shown, so it does not age the glyph cache.
    if (!r.counting) r.canvasPass.EndFrame();
    stats_.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Draws the frame again with counting shaders and returns the average number of fragments per
// pixel: a total of 4147200 at 1920 by 1080 gives 2.0. The context must already be current, as
// nothing here makes it so.
double Renderer::CountFragments() {
    Impl& r = *impl_;
    if (!r.countTarget) r.countTarget = std::make_unique<Framebuffer>(Screen::width(), Screen::height());
    // The extra pass overwrites the statistics, so those of the real frame are kept and put back.
    const RenderStats kept = stats_;
    const int keptSamples = samples_;
    r.counting = true;
    RenderFrame();
    r.counting = false;
    stats_ = kept;
    samples_ = keptSamples;
    // Reads the bound framebuffer, which is still the count target because RenderFrame binds its
    // output last. The first of each pixel's four bytes is the count.
    const std::vector<uint8_t> counts = ReadPixelsTopDown(r.width, r.height);
    double total = 0;
    for (size_t i = 0; i < counts.size(); i += 4) total += counts[i];
    // Post-processing draws no geometry of the scene: its fragments are known from its targets.
    if (quality_ == RenderQuality::High && Camera::main()) total += r.postProcess.lastFragments();
    return r.width > 0 && r.height > 0 ? total / (static_cast<double>(r.width) * r.height) : 0;
}

std::vector<uint8_t> Renderer::ReadPixels(int* width, int* height) {
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->offscreen ? impl_->offscreen->id() : 0);
    *width = impl_->width;
    *height = impl_->height;
    std::vector<uint8_t> pixels = ReadPixelsTopDown(impl_->width, impl_->height);
    // Blending leaves varying alpha behind; setting it to 255 keeps the picture opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path, std::string* why) {
    int w = 0, h = 0;
    // The size stays zero until the first frame, so there is nothing to read yet.
    if (impl_->width == 0) {
        if (why) *why = "no frame has been drawn";
        return false;
    }
    const std::vector<uint8_t> pixels = ReadPixels(&w, &h);
    const std::string png = EncodePng(w, h, pixels);
    if (png.empty()) {
        if (why) *why = "the picture could not be encoded";
        return false;
    }
    return WriteOutputFile(path, png, why);
}

// Values other than 0, negative ones included, mean high quality.
RenderQuality QualityFromPreference(int value) { return value == 0 ? RenderQuality::Low : RenderQuality::High; }

RenderQuality Renderer::QualityFromPreferences() {
    PreferenceStore& preferences = EngineCore::RequireSystem<PreferenceStore>();
    // Battery saver overrides the graphics choice. With neither preference stored, the result is
    // high quality.
    if (preferences.GetInt(kBatterySaverPreference, 0) != 0) return RenderQuality::Low;
    return QualityFromPreference(preferences.GetInt(kGraphicsPreference, 1));
}

// The preference store must be registered before this call, because the quality is read from it
// first.
Renderer& AddRenderer(EngineCore& engine, GlContext& context) {
    Renderer& renderer = engine.AddSystem<Renderer>(context, Renderer::QualityFromPreferences());
    // Each pulse sets the shake back to its full 0.15 s instead of adding to it. The handler keeps
    // a reference to the renderer, which has to outlive the subscription.
    if (Event<HapticPulse>* pulsed = Haptics::pulsed())
        pulsed->Add(&renderer, [&renderer](HapticPulse) { renderer.shakeSeconds = 0.15f; });
    return renderer;
}

}  // namespace bassline
