#pragma once
#include "engine/core/math.h"

namespace bassline {

// An axis-aligned rectangle: corner (x, y) with the smallest coordinates, and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside, so touching the border of a button still presses it.
    bool Contains(const Vector2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace bassline
