#pragma once
// Which tiles of the screen the bloom must be added to: those near something glowing. Each
// glowing instance is its box (the primitive's bounds, placed by its world matrix) projected on
// the screen; the tiles marked are those the outline of that projection, widened by how far the
// glow spreads, touches, row by row. A long neon strip crossing the screen marks a band, not the
// rectangle around it.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace bassline {

class GlowTiles {
public:
    // A grid of `tilePixels` tiles over a `width` x `height` screen, none marked.
    void Reset(int width, int height, int tilePixels);
    // Marks the tiles within `spreadPixels` of the box of half-size `halfExtent` placed by
    // `model`, as `viewProjection` shows it: of a box reaching behind the camera, the part in
    // front of it.
    void MarkBox(const Matrix4& viewProjection, const Matrix4& model, const Vector3& halfExtent, float spreadPixels);
    bool marked(int x, int y) const { return tiles_[static_cast<size_t>(y * columns_ + x)] != 0; }
    bool any() const { return any_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }

private:
    std::vector<uint8_t> tiles_;
    int width_ = 0, height_ = 0, tile_ = 1, columns_ = 0, rows_ = 0;
    bool any_ = false;
};

}  // namespace bassline
