#pragma once
// An OpenGL ES 3 context: the window's own, or an off-screen one (EGL without a display) for
// headless runs that still want pictures.
#include <memory>
#include <string>

struct SDL_Window;

namespace bassline {

class GlContext {
public:
    virtual ~GlContext() = default;
    virtual void MakeCurrent() = 0;
    virtual void SwapBuffers() = 0;
    virtual bool offscreen() const = 0;

    // Null, with the reason in `why`, when this machine cannot give one.
    static std::unique_ptr<GlContext> CreateOffscreen(std::string* why);
    static std::unique_ptr<GlContext> CreateForWindow(SDL_Window* window, std::string* why);
};

}  // namespace bassline
