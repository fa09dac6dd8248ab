#pragma once
#include <cstdint>
#include <vector>

namespace bassline {

// An off-screen colour and depth target of a given size, for headless pictures.
class Framebuffer {
public:
    Framebuffer(int width, int height);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    void Bind() const;
    unsigned id() const { return fbo_; }
    void Resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Create();
    void Release();
    int width_, height_;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
};

// Pixels of the bound read framebuffer as RGBA rows from the top.
std::vector<uint8_t> ReadPixelsTopDown(int width, int height);

}  // namespace bassline
