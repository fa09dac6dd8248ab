/*
 * Keeps the screen size in two file-local ints that start at the reference size and change through
 * SetSize, which Reset also uses.
 */
#include "engine/core/screen.h"

#include <algorithm>

namespace bassline {
namespace {
int screenWidth = Screen::kReferenceWidth;
int screenHeight = Screen::kReferenceHeight;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }

void Screen::SetSize(int width, int height) {
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
}

// At 1080 by 1920 this is 0.015 * 1080 = 16.2 pixels.
float Screen::safeEdge() { return 0.015f * static_cast<float>(std::min(width(), height())); }

void Screen::Reset() { SetSize(kReferenceWidth, kReferenceHeight); }

}  // namespace bassline
