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
    // The screen's safe edge in pixels: what rounded corners and a shell's bars may cover on a
    // phone, 1.5 % of the short side. The heads-up display keeps inside it.
    static float safeEdge();
};

}  // namespace bassline
