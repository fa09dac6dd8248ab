/*
 * Owns an off-screen framebuffer with colour and depth renderbuffers, and reads pixels back with
 * their rows flipped. Create and Release handle the three GL objects together, so a resize
 * replaces them all. Every GL call here needs a current context, including those made on
 * destruction.
 */
#include "engine/render/framebuffer.h"

#include <epoxy/gl.h>

#include <cstring>
#include <stdexcept>

namespace bassline {

Framebuffer::Framebuffer(int width, int height) : width_(width), height_(height) { Create(); }

Framebuffer::~Framebuffer() { Release(); }

// Leaves the new framebuffer bound, so constructing or resizing one also changes the current
// render target.
void Framebuffer::Create() {
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("off-screen framebuffer is incomplete");
}

void Framebuffer::Release() {
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    // Zeroed ids make a repeated Release do nothing.
    fbo_ = color_ = depth_ = 0;
}

void Framebuffer::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void Framebuffer::Resize(int width, int height) {
    // An unchanged size keeps the picture and the current binding; a new size starts with fresh
    // storage, and what was drawn is lost.
    if (width == width_ && height == height_) return;
    Release();
    width_ = width;
    height_ = height;
    Create();
}

std::vector<uint8_t> ReadPixelsTopDown(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> line(row);
    // Swaps rows in pairs towards the middle: with a height of 5, rows 0 and 4 swap, then 1 and 3,
    // and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
        uint8_t* b = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    return pixels;
}

}  // namespace bassline
