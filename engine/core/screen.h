#pragma once

namespace bassline {

// The size of the screen in pixels. Headless runs keep the portrait reference size; the window
// sets the size of its drawable area.
class Screen {
public:
    static constexpr int kReferenceWidth = 1080;
    static constexpr int kReferenceHeight = 1920;

    static int width();
    static int height();
    // Sizes below one pixel are raised to one, so nothing divides by zero.
    static void SetSize(int width, int height);
    static void Reset();
};

}  // namespace bassline
