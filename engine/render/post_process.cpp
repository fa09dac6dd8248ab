/*
 * Keeps the off-screen targets of the bloom and the multisampled scene, and brings both onto an
 * output framebuffer. A frame starts with BeginGlow, which notes the output and remakes the
 * targets when its size or colour format changes; the later steps rely on what it set. Glowing
 * things are then drawn into the small image, BeginScene binds and clears the scene's target,
 * ResolveScene copies the samples down, and CompositeGlow adds the small image over the tiles near
 * a glow. The fragment count restarts in BeginGlow and grows through these steps.
 */
#include "engine/render/post_process.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/render/frame_view.h"
#include "engine/render/scene_gather.h"

namespace bassline {
namespace {

// The tiles near a glow, added onto the output.
const char* const kTileVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;  // -1..1 over the output
out vec2 vUv;
void main() {
    vUv = aPosition * 0.5 + 0.5;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// Four filtered fetches half a glow texel out on the diagonals: a tent over the three by three
// glow texels around the pixel, so that a thin neon line, drawn into the small image as a
// staircase of texels, glows as an even band and not as a row of blocks.
const char* const kCompositeFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uBloom;
uniform float uBloomStrength;
uniform vec2 uBloomTexel;  // one glow texel, in texture coordinates
out vec4 fragColor;
void main() {
    vec2 a = uBloomTexel * 0.5, b = vec2(-a.x, a.y);
    vec3 glow = texture(uBloom, vUv + a).rgb + texture(uBloom, vUv - a).rgb + texture(uBloom, vUv + b).rgb +
                texture(uBloom, vUv - b).rgb;
    fragColor = vec4(glow * (0.25 * uBloomStrength), 1.0);
}
)";

// The texture has one level, so the minifying filter must be set: GL's default expects mipmaps,
// and sampling would be incomplete. Clamping keeps the composite's tent from fetching the opposite
// edge at the border.
unsigned Texture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Looks at whichever framebuffer is bound to GL_FRAMEBUFFER, so call it straight after attaching.
void CheckComplete(const char* what) {
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error(std::string("the ") + what + " framebuffer is incomplete");
}

// The colour format of a framebuffer's colour: a multisample resolve needs the same on both sides.
unsigned ColourFormatOf(unsigned framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLint alpha = 8;
    // The default framebuffer names its colour GL_BACK, while a framebuffer object names it by
    // attachment point.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, framebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    return alpha > 0 ? GL_RGBA8 : GL_RGB8;
}

}  // namespace

PostProcess::PostProcess() : composite_(kTileVertex, kCompositeFragment) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &tileBuffer_);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // From here samples_ is either 0, meaning the scene is drawn straight into the output, or at
    // least 2; a single sample would cost a resolve and smooth nothing.
    samples_ = std::min(kWantedSamples, static_cast<int>(maxSamples));
    if (samples_ < 2) samples_ = 0;
}

PostProcess::~PostProcess() {
    Release();
    glDeleteBuffers(1, &tileBuffer_);
    glDeleteVertexArrays(1, &vao_);
}

// Zeroing the handles makes a second call harmless, and zeroing the size makes the next BeginGlow
// with a real size build the targets again.
void PostProcess::Release() {
    if (multisampled_.fbo) glDeleteFramebuffers(1, &multisampled_.fbo);
    if (multisampled_.color) glDeleteRenderbuffers(1, &multisampled_.color);
    if (multisampled_.depth) glDeleteRenderbuffers(1, &multisampled_.depth);
    multisampled_ = {};
    if (glow_.fbo) glDeleteFramebuffers(1, &glow_.fbo);
    if (glow_.color) glDeleteTextures(1, &glow_.color);
    glow_ = {};
    width_ = height_ = 0;
}

void PostProcess::Make(int width, int height) {
    Release();
    width_ = width;
    height_ = height;
    if (samples_ > 0) {
        multisampled_.width = width;
        multisampled_.height = height;
        glGenFramebuffers(1, &multisampled_.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, multisampled_.fbo);
        glGenRenderbuffers(1, &multisampled_.color);
        glBindRenderbuffer(GL_RENDERBUFFER, multisampled_.color);
        // BeginGlow has to settle this format before Make runs, since the resolve blit needs it to
        // match the output's.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, multisampledFormat_, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampled_.color);
        glGenRenderbuffers(1, &multisampled_.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, multisampled_.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, multisampled_.depth);
        CheckComplete("multisampled scene");
    }
    // A very small output would divide down to 0 texels, which cannot be attached, so each side
    // stays at least 1.
    glow_.width = std::max(1, width / kBloomDivisor);
    glow_.height = std::max(1, height / kBloomDivisor);
    glGenFramebuffers(1, &glow_.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, glow_.fbo);
    glow_.color = Texture(glow_.width, glow_.height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glow_.color, 0);
    CheckComplete("glow");
}

void PostProcess::BeginGlow(unsigned output, int width, int height) {
    // The format is asked for only when the output changes or none is known yet (0), which spares
    // a GL query on ordinary frames.
    if (output != output_ || multisampledFormat_ == 0) {
        const unsigned format = ColourFormatOf(output);
        if (format != multisampledFormat_) width_ = 0;  // remade below
        multisampledFormat_ = format;
        output_ = output;
    }
    if (width != width_ || height != height_) Make(width, height);
    lastFragments_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, glow_.fbo);
    glViewport(0, 0, glow_.width, glow_.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The glow pass's own fragments: at most the whole small target, for each of its copies.
    lastFragments_ += 5.0 * glow_.width * glow_.height;
}

Vector2 PostProcess::glowTexel() const {
    // Clip space is 2 wide, hence 2 over the size: a glow image 200 texels wide gives steps of
    // 0.01.
    return {2.0f / static_cast<float>(std::max(glow_.width, 1)), 2.0f / static_cast<float>(std::max(glow_.height, 1))};
}

void PostProcess::BeginScene(float clearR, float clearG, float clearB) {
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? multisampled_.fbo : output_);
    glViewport(0, 0, width_, height_);
    glClearColor(clearR, clearG, clearB, 1);
    // glClear obeys the depth mask, so with writes left off by an earlier pass the old depth would
    // survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void PostProcess::ResolveScene(RenderStats& stats) {
    if (samples_ == 0) return;  // drawn straight into the output
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output_);
    // Only colour is copied. A multisample resolve takes equal rectangles on both sides, so it
    // cannot scale as well.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, output_);
    ++stats.drawCalls;
    lastFragments_ += static_cast<double>(width_) * height_;
}

void PostProcess::CompositeGlow(const std::vector<GlowBounds>& glows, const FrameView& view, const PostSettings& settings,
                                RenderStats& stats) {
    // Set before the early return, so depth test, culling and blending are off afterwards whether
    // or not anything glowed.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // How far the glow image spreads a glow, in output pixels, and a little more: the copies
    // and the texel's own reach, and the texel the composite's tent adds.
    const float spread = 4.0f * kBloomDivisor;
    tiles_.Reset(width_, height_, kTilePixels);
    for (const GlowBounds& glow : glows) tiles_.MarkBox(view.viewProjection, glow.model, glow.halfExtent, spread);
    if (!tiles_.any()) return;
    const int tilesX = tiles_.columns(), tilesY = tiles_.rows();

    // One quad per run of marked tiles in a row.
    tileVertices_.clear();
    double covered = 0;
    // A tile's size in clip units: with 32-pixel tiles on a 100-pixel width, tw is 0.64.
    const float tw = 2.0f * kTilePixels / static_cast<float>(width_), th = 2.0f * kTilePixels / static_cast<float>(height_);
    for (int y = 0; y < tilesY; ++y)
        for (int x = 0; x < tilesX;) {
            if (!tiles_.marked(x, y)) {
                ++x;
                continue;
            }
            // One past the run's last tile. Tile x is marked, so end moves at least one on and the
            // loop advances.
            int end = x;
            while (end < tilesX && tiles_.marked(end, y)) ++end;
            // The last column may hang over the edge: at tw 0.64 the fourth tile would end at 1.56
            // and is cut to 1.
            const float ax = -1 + static_cast<float>(x) * tw, bx = std::min(1.0f, -1 + static_cast<float>(end) * tw);
            const float ay = -1 + static_cast<float>(y) * th, by = std::min(1.0f, -1 + static_cast<float>(y + 1) * th);
            // Two triangles, six corners of two floats. Runs never overlap, which matters because
            // the blend adds: a shared pixel would get the glow twice.
            tileVertices_.insert(tileVertices_.end(), {ax, ay, bx, ay, bx, by, ax, ay, bx, by, ax, by});
            // Clip units turned back into pixels, after the cut at the edge.
            covered += static_cast<double>((bx - ax) * 0.5f * static_cast<float>(width_)) * ((by - ay) * 0.5f * static_cast<float>(height_));
            x = end;
        }
    glBindFramebuffer(GL_FRAMEBUFFER, output_);
    glViewport(0, 0, width_, height_);
    glEnable(GL_BLEND);
    // Plain addition leaves the scene as it is where the glow is black.
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(vao_);
    composite_.Use();
    glActiveTexture(GL_TEXTURE0);
    // The glow image is read while the output is bound for drawing, so it is not sampled and
    // written at once.
    glBindTexture(GL_TEXTURE_2D, glow_.color);
    glUniform1i(composite_.Uniform("uBloom"), 0);
    glUniform1f(composite_.Uniform("uBloomStrength"), settings.bloomStrength);
    glUniform2f(composite_.Uniform("uBloomTexel"), 1.0f / static_cast<float>(glow_.width), 1.0f / static_cast<float>(glow_.height));
    glBindBuffer(GL_ARRAY_BUFFER, tileBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tileVertices_.size() * sizeof(float)), tileVertices_.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(tileVertices_.size() / 2));
    glDisableVertexAttribArray(0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
    lastFragments_ += covered;
}

}  // namespace bassline
