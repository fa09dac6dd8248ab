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
    // `fullScreen`: the whole display when it stands upright (a phone's), else, and on a
    // landscape display, a window of that many points.
    static std::unique_ptr<Window> Open(int width, int height, bool fullScreen, std::string* why);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Feeds this frame's events to the input queue and the screen size; false once closed.
    bool PumpEvents();
    // Out of sight: hidden, minimised, sent to the background by the system (a phone's home
    // button, its screen locked) or, full screen, without the focus; until shown, restored or
    // focused again.
    bool hidden() const { return hidden_; }
    // Waits up to `milliseconds` for the next event (the frame loop while out of sight).
    void WaitForEvent(int milliseconds);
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
    bool fullScreen_ = false;
    std::map<int64_t, int> fingers_;  // system finger id -> the game's finger number
};

}  // namespace bassline
