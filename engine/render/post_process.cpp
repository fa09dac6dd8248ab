#include "engine/render/post_process.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace bassline {
namespace {

// One triangle over the whole target.
const char* const kFullScreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Four bilinear taps average a 4 x 4 block: the glowing part of it.
const char* const kDownsampleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;  // of the source
out vec4 fragColor;
vec3 Glow(vec2 uv) {
    vec4 s = texture(uSource, uv);
    return s.rgb * s.a;
}
void main() {
    vec3 c = Glow(vUv + uTexel * vec2(-1.0, -1.0)) + Glow(vUv + uTexel * vec2(1.0, -1.0)) +
             Glow(vUv + uTexel * vec2(-1.0, 1.0)) + Glow(vUv + uTexel * vec2(1.0, 1.0));
    fragColor = vec4(c * 0.25, 1.0);
}
)";

// A 9-tap Gaussian in five bilinear taps along one axis.
const std::string BlurFragment(const char* axis) {
    return std::string(R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
    vec2 step = uTexel * )") + axis + R"(;
    vec3 c = texture(uSource, vUv).rgb * 0.2270270;
    c += (texture(uSource, vUv + step * 1.3846154).rgb + texture(uSource, vUv - step * 1.3846154).rgb) * 0.3162162;
    c += (texture(uSource, vUv + step * 3.2307692).rgb + texture(uSource, vUv - step * 3.2307692).rgb) * 0.0702703;
    fragColor = vec4(c, 1.0);
}
)";
}

const char* const kCompositeFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomStrength;
uniform float uVignette;
out vec4 fragColor;
void main() {
    vec2 d = vUv - 0.5;
    float r2 = dot(d, d) * 2.0;  // 1 in the corners
    float vignette = 1.0 - uVignette * r2 * r2;
    vec3 c = texture(uScene, vUv).rgb * vignette + texture(uBloom, vUv).rgb * uBloomStrength;
    fragColor = vec4(c, 1.0);
}
)";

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

void CheckComplete(const char* what) {
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error(std::string("the ") + what + " framebuffer is incomplete");
}

}  // namespace

PostProcess::PostProcess()
    : downsample_(kFullScreenVertex, kDownsampleFragment),
      blurH_(kFullScreenVertex, BlurFragment("vec2(1.0, 0.0)")),
      blurV_(kFullScreenVertex, BlurFragment("vec2(0.0, 1.0)")),
      composite_(kFullScreenVertex, kCompositeFragment) {
    glGenVertexArrays(1, &vao_);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::min(kWantedSamples, static_cast<int>(maxSamples));
    if (samples_ < 2) samples_ = 0;
}

PostProcess::~PostProcess() {
    Release();
    glDeleteVertexArrays(1, &vao_);
}

void PostProcess::Free(Target& target) {
    if (target.fbo) glDeleteFramebuffers(1, &target.fbo);
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    target = {};
}

void PostProcess::Release() {
    if (multisampled_.color) glDeleteRenderbuffers(1, &multisampled_.color);
    multisampled_.color = 0;
    Free(multisampled_);
    for (Target* t : {&resolved_, &bloomA_, &bloomB_}) {
        if (t->color) glDeleteTextures(1, &t->color);
        t->color = 0;
        Free(*t);
    }
    width_ = height_ = 0;
}

void PostProcess::Make(int width, int height) {
    Release();
    width_ = width;
    height_ = height;
    auto depthBuffer = [&](int samples) {
        GLuint depth = 0;
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        return depth;
    };
    if (samples_ > 0) {
        multisampled_.width = width;
        multisampled_.height = height;
        glGenFramebuffers(1, &multisampled_.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, multisampled_.fbo);
        glGenRenderbuffers(1, &multisampled_.color);
        glBindRenderbuffer(GL_RENDERBUFFER, multisampled_.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampled_.color);
        multisampled_.depth = depthBuffer(samples_);
        CheckComplete("multisampled scene");
    }
    auto textureTarget = [&](Target& t, int w, int h, bool withDepth) {
        t.width = w;
        t.height = h;
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        t.color = Texture(w, h);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        if (withDepth) t.depth = depthBuffer(0);
        CheckComplete("post-processing");
    };
    textureTarget(resolved_, width, height, samples_ == 0);
    const int bw = std::max(1, width / kBloomDivisor), bh = std::max(1, height / kBloomDivisor);
    textureTarget(bloomA_, bw, bh, false);
    textureTarget(bloomB_, bw, bh, false);
}

void PostProcess::BeginScene(int width, int height, float clearR, float clearG, float clearB) {
    if (width != width_ || height != height_) Make(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? multisampled_.fbo : resolved_.fbo);
    glViewport(0, 0, width, height);
    glClearColor(clearR, clearG, clearB, 0);  // alpha 0: the background does not glow
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void PostProcess::FullScreen(const ShaderProgram& program, const Target& into, unsigned texture) {
    glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
    glViewport(0, 0, into.width, into.height);
    program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(program.Uniform("uSource"), 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void PostProcess::Finish(unsigned output, const PostSettings& settings, RenderStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        ++stats.drawCalls;
    }
    glBindVertexArray(vao_);
    downsample_.Use();
    glUniform2f(downsample_.Uniform("uTexel"), 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
    FullScreen(downsample_, bloomA_, resolved_.color);
    const float tw = 1.0f / static_cast<float>(bloomA_.width), th = 1.0f / static_cast<float>(bloomA_.height);
    blurH_.Use();
    glUniform2f(blurH_.Uniform("uTexel"), tw, th);
    FullScreen(blurH_, bloomB_, bloomA_.color);
    blurV_.Use();
    glUniform2f(blurV_.Uniform("uTexel"), tw, th);
    FullScreen(blurV_, bloomA_, bloomB_.color);

    glBindFramebuffer(GL_FRAMEBUFFER, output);
    glViewport(0, 0, width_, height_);
    composite_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resolved_.color);
    glUniform1i(composite_.Uniform("uScene"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloomA_.color);
    glUniform1i(composite_.Uniform("uBloom"), 1);
    glUniform1f(composite_.Uniform("uBloomStrength"), settings.bloomStrength);
    glUniform1f(composite_.Uniform("uVignette"), settings.vignette);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    stats.drawCalls += 4;
}

double PostProcess::Fragments(int width, int height) {
    const double full = static_cast<double>(width) * height;
    const double bloom = static_cast<double>(std::max(1, width / kBloomDivisor)) * std::max(1, height / kBloomDivisor);
    return full /* resolve */ + full /* composite */ + 3 * bloom;
}

}  // namespace bassline
