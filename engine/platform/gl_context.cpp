/*
 * Makes OpenGL ES contexts of two kinds behind one interface: one without any surface through EGL,
 * one for an SDL window. Both factories return the context already current on the calling thread,
 * or null with a reason. Each object owns its context and deletes it when destroyed.
 */
#include "engine/platform/gl_context.h"

#include <SDL2/SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace bassline {
namespace {

// With no surface there is no default framebuffer: drawing has to go to framebuffer objects, and
// SwapBuffers has nothing to show.
class EglOffscreenContext : public GlContext {
public:
    EglOffscreenContext(EGLDisplay display, EGLContext context) : display_(display), context_(context) {}
    ~EglOffscreenContext() override {
        // Released first, because EGL puts off destroying a context for as long as it is current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        // The display stays initialised: terminating it unloads the driver, whose few bytes
        // kept until exit would then be reported against no library at all.
    }
    void MakeCurrent() override { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }
    void SwapBuffers() override {}
    bool offscreen() const override { return true; }

private:
    EGLDisplay display_;
    EGLContext context_;
};

// The window is only borrowed, so it has to outlive this object.
class SdlContext : public GlContext {
public:
    SdlContext(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
    ~SdlContext() override { SDL_GL_DeleteContext(context_); }
    void MakeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }
    void SwapBuffers() override { SDL_GL_SwapWindow(window_); }
    bool offscreen() const override { return false; }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

}  // namespace

std::unique_ptr<GlContext> GlContext::CreateOffscreen(std::string* why) {
    auto fail = [&](const char* reason) -> std::unique_ptr<GlContext> {
        if (why) *why = reason;
        return nullptr;
    };
    // Asked before any EGL call, since libepoxy aborts the process when it has to resolve a
    // function from a library it cannot load.
    if (!epoxy_has_egl()) return fail("no EGL library");
    // EGL_NO_DISPLAY asks for the client extensions, the ones that can be known before a display
    // exists.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
        return fail("EGL cannot run without a display here");
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return fail("no surfaceless EGL display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return fail("EGL did not initialise");
    // Sets which API eglCreateContext makes a context for, so it has to come before that call.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE,     8,               EGL_DEPTH_SIZE,      24,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &count);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // When no config matches, count stays 0 and the context is asked for without one, which works
    // only where the driver allows it.
    EGLContext context = eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        eglTerminate(display);
        return fail("no OpenGL ES 3 context");
    }
    // Not every driver can make a context current without a surface; trying it here gives the
    // caller a reason instead of an unusable context.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        eglTerminate(display);
        return fail("the off-screen context cannot be made current");
    }
    return std::make_unique<EglOffscreenContext>(display, context);
}

// SDL requires the window to have been created with SDL_WINDOW_OPENGL.
std::unique_ptr<GlContext> GlContext::CreateForWindow(SDL_Window* window, std::string* why) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // Waits for the vertical refresh on each swap. It applies to the current context, hence after
    // MakeCurrent; a refusal is ignored and the context still returned.
    SDL_GL_SetSwapInterval(1);
    return std::make_unique<SdlContext>(window, context);
}

}  // namespace bassline
