/*
 * Loads font files into memory and turns their design-unit metrics into lengths at a requested
 * size, and converts text between UTF-8 and code points. A face is built on first request and kept
 * in a static table, so later requests for that style share it. Measuring a text sums the advances
 * of its code points, each kerned with the one before.
 */
#include "engine/ui/font.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

// Functions static to this file, so another user of stb_truetype cannot clash with ours.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#ifndef BASSLINE_FONT_DIR
#define BASSLINE_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace bassline {

// Defined here so that the header needs no stb_truetype types.
struct Font::Info {
    stbtt_fontinfo font;
};

Font::Font(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("font file missing: ") + path);
    // stb_truetype keeps a pointer into these bytes, so data_ must stay alive and unchanged as
    // long as info_ is used.
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    info_ = new Info;
    if (!stbtt_InitFont(&info_->font, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)))
        throw std::runtime_error(std::string("not a font file: ") + path);
    // Scale for an em of one unit: the size of a label is its em height.
    unitsPerEm_ = 1.0f / stbtt_ScaleForMappingEmToPixels(&info_->font, 1.0f);
    stbtt_GetFontVMetrics(&info_->font, &ascent_, &descent_, &lineGap_);
}

Font::~Font() { delete info_; }

const Font& Font::Get(bool bold, bool italic) {
    static const char* const kFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                          "DejaVuSans-BoldOblique.ttf"};
    static std::unique_ptr<Font> faces[4];
    // Bold adds 1 and italic adds 2, so the order of kFiles must stay regular, bold, oblique, bold
    // oblique.
    const int index = (bold ? 1 : 0) + (italic ? 2 : 0);
    if (!faces[index]) faces[index].reset(new Font((std::string(BASSLINE_FONT_DIR) + "/" + kFiles[index]).c_str()));
    return *faces[index];
}

float Font::Advance(char32_t codepoint, char32_t previous, float size) const {
    int advance = 0, bearing = 0;
    const int cp = static_cast<int>(codepoint);
    stbtt_GetCodepointHMetrics(&info_->font, cp, &advance, &bearing);
    const int kern = previous ? stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(previous), cp) : 0;
    return static_cast<float>(advance + kern) * size / unitsPerEm_;
}

float Font::Width(std::u32string_view text, float size) const {
    float width = 0;
    // Zero means no predecessor, so the first code point gets no kerning.
    char32_t previous = 0;
    for (char32_t c : text) {
        width += Advance(c, previous, size);
        previous = c;
    }
    return width;
}

float Font::ascent(float size) const { return static_cast<float>(ascent_) * size / unitsPerEm_; }
// The font stores the descent as a negative number below the baseline; the sign is flipped to
// return a positive length.
float Font::descent(float size) const { return static_cast<float>(-descent_) * size / unitsPerEm_; }
float Font::lineGap(float size) const { return static_cast<float>(lineGap_) * size / unitsPerEm_; }

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a sequence. For C3 A9, extra is 1 and the payload 3, and (3 << 6) | 0x29
        // gives U+00E9.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1f) : extra == 2 ? (b & 0x0f) : (b & 0x07);
        // Checked before the loop reads ahead, so a sequence cut off by the end of the text counts
        // as malformed.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (c & 0x3f);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only one byte is skipped, so a valid character right after a broken lead byte is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Each branch puts the top bits in the lead byte and six bits in each following byte. U+20AC takes
// the three-byte branch and becomes E2 82 AC.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xc0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xe0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xf0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return out;
}

}  // namespace bassline
