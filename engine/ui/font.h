#pragma once
// Glyph metrics of DejaVu Sans (regular, bold, oblique, bold oblique), read with stb_truetype.
// The text layout measures with it; the renderer rasterises from the same faces.
#include <string_view>
#include <vector>

namespace bassline {

class Font {
public:
    // The face for a style; loaded on first use. Throws std::runtime_error when the font file
    // is missing (the fonts-dejavu-core package).
    static const Font& Get(bool bold, bool italic);

    // Advance of one code point at `size` (the em height in canvas units), kerning with the
    // code point before it (0: none).
    float Advance(char32_t codepoint, char32_t previous, float size) const;
    float Width(std::u32string_view text, float size) const;
    float ascent(float size) const;   // above the baseline
    float descent(float size) const;  // below the baseline, positive
    float lineGap(float size) const;
    const std::vector<unsigned char>& fileData() const { return data_; }

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    explicit Font(const char* path);
    struct Info;
    std::vector<unsigned char> data_;
    Info* info_ = nullptr;
    float unitsPerEm_ = 1;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace bassline
