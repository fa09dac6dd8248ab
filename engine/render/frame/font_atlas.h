#pragma once
// The glyphs of the UI's four DejaVu Sans faces packed into one 8-bit texture for drawing.
// Metrics and layout come from engine/ui/font.h; this only rasterises.
#include <array>
#include <cstdint>
#include <vector>

namespace bassline {

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels at the atlas size relative to the pen on the baseline, y down
    float u0, v0, u1, v1;
};

class FontAtlas {
public:
    // Glyphs rasterised at `emPixels` per em. Throws std::runtime_error when a face is missing.
    explicit FontAtlas(float emPixels = 48.0f);

    static constexpr int kSize = 2048;
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    float emPixels() const { return emPixels_; }

    // Unknown code points draw as '?'.
    GlyphQuad Glyph(char32_t codePoint, bool bold, bool italic) const;
    // The middle of a small block of full coverage in the last corner of the atlas: shapes are
    // drawn with it, so one shader draws shapes and glyphs alike.
    float whiteU() const { return 1.0f - 2.0f / kSize; }
    float whiteV() const { return 1.0f - 2.0f / kSize; }

private:
    struct Range {
        char32_t first;
        int count;
    };
    static const std::array<Range, 7>& Ranges();
    float emPixels_;
    std::vector<uint8_t> pixels_;
    std::vector<std::array<uint8_t, 28>> packed_[4];  // stb's packed glyph records, per face
};

}  // namespace bassline
