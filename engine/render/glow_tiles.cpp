#include "engine/render/glow_tiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace bassline {
namespace {

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull of a few points, counter-clockwise (Andrew's monotone chain).
std::vector<Vector2> Hull(std::vector<Vector2> points) {
    std::sort(points.begin(), points.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2> hull(2 * points.size());
    size_t k = 0;
    for (const Vector2& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// Closer to the eye than this (in clip space w, metres in front of it) a box is cut off: what
// lies nearer, or behind, is not on the screen (the club's cameras clip at 0.3 m). Cut nearer
// still, the points by the eye project millions of pixels out, past what the outline can hold,
// and a strip running past the camera lost the side of its outline: its glow was cut along a
// staircase of tiles.
constexpr float kNearestW = 0.1f;

}  // namespace

void GlowTiles::Reset(int width, int height, int tilePixels) {
    width_ = width;
    height_ = height;
    tile_ = std::max(tilePixels, 1);
    columns_ = (width + tile_ - 1) / tile_;
    rows_ = (height + tile_ - 1) / tile_;
    tiles_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0);
    any_ = false;
}

void GlowTiles::MarkBox(const Matrix4& viewProjection, const Matrix4& model, const Vector3& halfExtent, float spreadPixels) {
    std::array<Vector4, 8> clip;
    for (int i = 0; i < 8; ++i) {
        const Vector3 local((i & 1 ? 1 : -1) * halfExtent.x, (i & 2 ? 1 : -1) * halfExtent.y, (i & 4 ? 1 : -1) * halfExtent.z);
        clip[static_cast<size_t>(i)] = viewProjection * model * Vector4(local, 1);
    }
    // The part of the box in front of the eye: its corners there, and where its edges cross to
    // behind. A strip running past the camera marks where it shows, not the whole screen.
    std::vector<Vector4> front;
    front.reserve(20);
    for (int i = 0; i < 8; ++i) {
        const Vector4& a = clip[static_cast<size_t>(i)];
        if (a.w > kNearestW) front.push_back(a);
        for (int axis = 1; axis < 8; axis <<= 1) {
            if (i & axis) continue;  // each edge once, from its corner on the low side
            const Vector4& b = clip[static_cast<size_t>(i | axis)];
            if ((a.w > kNearestW) != (b.w > kNearestW)) front.push_back(glm::mix(a, b, (kNearestW - a.w) / (b.w - a.w)));
        }
    }
    if (front.empty()) return;  // wholly behind the camera
    std::vector<Vector2> corners;
    corners.reserve(front.size());
    // Points by the eye project far off the screen: kept within a range whole tiles can count.
    constexpr float kFar = 1e6f;
    for (const Vector4& p : front)
        corners.push_back({std::clamp((p.x / std::max(p.w, kNearestW) * 0.5f + 0.5f) * static_cast<float>(width_), -kFar, kFar),
                           std::clamp((p.y / std::max(p.w, kNearestW) * 0.5f + 0.5f) * static_cast<float>(height_), -kFar, kFar)});
    const std::vector<Vector2> hull = Hull(corners);
    float top = -1e30f, bottom = 1e30f;
    for (const Vector2& p : hull) {
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    const int firstRow = std::max(0, static_cast<int>(std::floor((bottom - spreadPixels) / static_cast<float>(tile_))));
    const int lastRow = std::min(rows_ - 1, static_cast<int>(std::floor((top + spreadPixels) / static_cast<float>(tile_))));
    for (int row = firstRow; row <= lastRow; ++row) {
        // The outline's reach across the rows the spread can touch from this one.
        const float y0 = std::max(bottom, static_cast<float>(row * tile_) - spreadPixels);
        const float y1 = std::min(top, static_cast<float>((row + 1) * tile_) + spreadPixels);
        float left = 1e30f, right = -1e30f;
        for (size_t i = 0; i < hull.size(); ++i) {
            const Vector2 a = hull[i], b = hull[(i + 1) % hull.size()];
            if (a.y >= y0 && a.y <= y1) {
                left = std::min(left, a.x);
                right = std::max(right, a.x);
            }
            for (float y : {y0, y1})
                if ((a.y - y) * (b.y - y) < 0) {
                    const float x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        }
        if (hull.size() == 1) left = right = hull[0].x;
        if (left > right) continue;
        const int first = std::max(0, static_cast<int>(std::floor((left - spreadPixels) / static_cast<float>(tile_))));
        const int last = std::min(columns_ - 1, static_cast<int>(std::floor((right + spreadPixels) / static_cast<float>(tile_))));
        for (int column = first; column <= last; ++column) {
            tiles_[static_cast<size_t>(row * columns_ + column)] = 1;
            any_ = true;
        }
    }
}

}  // namespace bassline
