#pragma once
// DejaVu Sans glyphs (regular, bold, oblique, bold oblique) packed into one 8-bit atlas.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace bassline {

enum class FontStyle { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels relative to the pen, y down
    float u0, v0, u1, v1;
    float advance;
};

class FontAtlas {
public:
    // Throws std::runtime_error naming the font file when it cannot be read.
    explicit FontAtlas(float pixelHeight = 48.0f, const std::filesystem::path& fontDir = DefaultFontDirectory());

    static std::filesystem::path DefaultFontDirectory();

    int width() const { return kSize; }
    int height() const { return kSize; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    float pixelHeight() const { return pixelHeight_; }
    float ascent() const { return ascent_; }

    // The quad of one code point at the atlas size; unknown code points draw as '?'.
    GlyphQuad Glyph(char32_t codePoint, FontStyle style) const;
    // Width in pixels at `size` of UTF-8 text without tags.
    float Measure(std::string_view utf8, float size, FontStyle style = FontStyle::Regular) const;

    static std::vector<char32_t> DecodeUtf8(std::string_view text);

private:
    static constexpr int kSize = 1024;
    struct Range {
        char32_t first;
        int count;
    };
    static const std::array<Range, 4>& Ranges();
    float pixelHeight_;
    float ascent_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<std::array<uint8_t, 28>> packed_[4];  // opaque packed glyph data per style
};

}  // namespace bassline
