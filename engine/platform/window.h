#pragma once
// The game window: an SDL2 window with an OpenGL ES 3 context. Its events become engine input
// (the mouse acts as the finger; real touches are used where the system delivers them).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct SDL_Window;

namespace bassline {

class GlContext;

class Window {
public:
    // Null, with the reason in `why`, when no window can be opened here.
    static std::unique_ptr<Window> Open(int width, int height, std::string* why);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Feeds this frame's events to the input queue and the screen size; false once closed.
    bool PumpEvents();
    // True once after the window was hidden, minimised or lost the focus (or the system sent
    // the app to the background) since the last call.
    bool TakeHidden();
    GlContext& context() { return *context_; }
    int drawableWidth() const;
    int drawableHeight() const;
    SDL_Window* native() const { return window_; }

private:
    Window() = default;
    int FingerNumber(int64_t systemId, bool lifted);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<GlContext> context_;
    bool open_ = true;
    bool hidden_ = false;
    std::map<int64_t, int> fingers_;  // system finger id -> the game's finger number
};

}  // namespace bassline
