#include "engine/platform/window.h"

#include <algorithm>
#include <SDL2/SDL.h>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/platform/gl_context.h"

namespace bassline {
namespace {

// SDL's window coordinates (top-left origin, points) to drawable pixels from the bottom-left.
Vector2 ToScreenPixels(SDL_Window* window, float x, float y) {
    int w = 1, h = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // On a high-density display the two sizes differ: with an 800x600 window and a 1600x1200
    // drawable both factors are 2, and the point (100, 50) becomes (200, 1100), as y is also
    // turned over.
    const float sx = static_cast<float>(dw) / static_cast<float>(w);
    const float sy = static_cast<float>(dh) / static_cast<float>(h);
    return {x * sx, static_cast<float>(dh) - y * sy};
}

}  // namespace

std::unique_ptr<Window> Window::Open(int width, int height, bool fullScreen, std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    // The game stands upright: it fills a display that does too (a phone's); on a landscape
    // display (a desktop's) it keeps to its window.
    SDL_DisplayMode display{};
    if (fullScreen && SDL_GetDesktopDisplayMode(0, &display) == 0) {
        if (display.w > display.h) {
            fullScreen = false;
        } else {
            // Made at the display's size, so the first frame's drawable is already the whole screen.
            width = display.w;
            height = display.h;
        }
    }
    std::unique_ptr<Window> window(new Window());
    window->window_ = SDL_CreateWindow("Bassline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                           (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window->window_) {
        if (why) *why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    window->fullScreen_ = fullScreen;
    window->context_ = GlContext::CreateForWindow(window->window_, why);
    if (!window->context_) return nullptr;
    // Frames wait for the display's refresh where the driver can; the frame loop caps them too.
    SDL_GL_SetSwapInterval(1);
    Screen::SetSize(window->drawableWidth(), window->drawableHeight());
    return window;
}

Window::~Window() {
    // The context was made for this window, so it goes first. window_ is null when
    // SDL_CreateWindow failed in Open.
    context_.reset();
    if (window_) SDL_DestroyWindow(window_);
    // The video subsystem stays up until the process ends: quitting it unloads the GL driver,
    // and the few bytes the driver keeps until exit would then be reported against no library.
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int Window::FingerNumber(int64_t systemId, bool lifted) {
    // The system's finger ids are large and arbitrary; the game sees small ones from 1 (0 is
    // the mouse's), reused once a finger lifts.
    auto it = fingers_.find(systemId);
    if (it == fingers_.end()) {
        // Takes the lowest free number: with fingers 1 and 2 down, lifting 1 leaves 2 as it is,
        // and the next finger to land becomes 1.
        int number = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == number; })) ++number;
        it = fingers_.emplace(systemId, number).first;
    }
    // Copied before the erase, which invalidates the iterator, so the lifting event still carries
    // the finger's number.
    const int number = it->second;
    if (lifted) fingers_.erase(it);
    return number;
}

void Window::WaitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

bool Window::PumpEvents() {
    // The screen follows the drawable every frame (a new engine starts from the reference size).
    Screen::SetSize(drawableWidth(), drawableHeight());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open_ = false; break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND: hidden_ = true; break;
            case SDL_APP_DIDENTERFOREGROUND: hidden_ = false; break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    Input::Queue({InputEvent::Kind::Down, ToScreenPixels(window_, static_cast<float>(e.button.x), static_cast<float>(e.button.y)), {}});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::Queue({InputEvent::Kind::Move, ToScreenPixels(window_, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), {}});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    Input::Queue({InputEvent::Kind::Up, ToScreenPixels(window_, static_cast<float>(e.button.x), static_cast<float>(e.button.y)), {}});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int w = 1, h = 1;
                SDL_GetWindowSize(window_, &w, &h);
                const Vector2 p = ToScreenPixels(window_, e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
                const auto kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::Down
                                  : e.type == SDL_FINGERUP ? InputEvent::Kind::Up
                                                           : InputEvent::Kind::Move;
                Input::Queue({kind, p, {}, FingerNumber(static_cast<int64_t>(e.tfinger.fingerId), kind == InputEvent::Kind::Up)});
                break;
            }
            case SDL_KEYDOWN:
                if (!e.key.repeat) Input::Queue({InputEvent::Kind::Key, {0, 0}, SDL_GetKeyName(e.key.keysym.sym)});
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Screen::SetSize(drawableWidth(), drawableHeight());
                // A full-screen game (a phone's) is out of sight when another app takes the focus;
                // a window on a desktop plays on beside the others.
                if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && fullScreen_))
                    hidden_ = true;
                if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    hidden_ = false;
                break;
            default: break;
        }
    }
    return open_;
}

}  // namespace bassline
