/*
 * Packs four font styles into one atlas at construction, then answers glyph and width queries from
 * the stored packing data. The constructor appends each style's glyphs in the order of Ranges(),
 * and Glyph counts through the same table to find an index, so both depend on that order. Measure
 * decodes its text into code points, sums their advances at the atlas size and scales the sum to
 * the requested size.
 */
#include "engine/render/font_atlas.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wcast-qual"
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace bassline {
namespace {

// The header stores each glyph as 28 raw bytes, which keeps stb types out of it; a larger struct
// would overrun that array in the memcpy.
static_assert(sizeof(stbtt_packedchar) <= 28, "packed glyph storage too small");

std::vector<unsigned char> ReadFont(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("font file not found: " + path.string());
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string s = buffer.str();
    return std::vector<unsigned char>(s.begin(), s.end());
}

// Indexed by FontStyle, so the order must match the enum's values.
const char* kFontFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"};

}  // namespace

std::filesystem::path FontAtlas::DefaultFontDirectory() { return "/usr/share/fonts/truetype/dejavu"; }

const std::array<FontAtlas::Range, 4>& FontAtlas::Ranges() {
    // ASCII, Latin-1, a few punctuation marks and the symbols the game's texts use.
    static const std::array<Range, 4> ranges = {{{32, 95}, {160, 96}, {0x2010, 0x40}, {0x2660, 0x10}}};
    return ranges;
}

FontAtlas::FontAtlas(float pixelHeight, const std::filesystem::path& fontDir)
    : pixelHeight_(pixelHeight), pixels_(static_cast<size_t>(kSize) * kSize) {
    stbtt_pack_context pack;
    // A stride of 0 means tightly packed rows; the padding of 1 leaves a pixel between glyphs, so
    // filtered sampling does not pick up a neighbour.
    if (!stbtt_PackBegin(&pack, pixels_.data(), kSize, kSize, 0, 1, nullptr))
        throw std::runtime_error("font atlas could not be set up");
    // Ends the packing on every way out, including the throws for a font that cannot be read or
    // does not fit.
    struct PackGuard {
        stbtt_pack_context* p;
        ~PackGuard() { stbtt_PackEnd(p); }
    } guard{&pack};
    stbtt_PackSetOversampling(&pack, 1, 1);
    for (int style = 0; style < 4; ++style) {
        const std::vector<unsigned char> font = ReadFont(fontDir / kFontFiles[style]);
        // The regular font alone sets the ascent, and all styles share it.
        if (style == 0) {
            stbtt_fontinfo info;
            stbtt_InitFont(&info, font.data(), 0);
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
            ascent_ = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, pixelHeight);
        }
        for (const Range& range : Ranges()) {
            std::vector<stbtt_packedchar> chars(static_cast<size_t>(range.count));
            if (!stbtt_PackFontRange(&pack, font.data(), 0, pixelHeight, static_cast<int>(range.first), range.count,
                                     chars.data())) {
                throw std::runtime_error("font atlas is too small for " + std::string(kFontFiles[style]));
            }
            for (const stbtt_packedchar& c : chars) {
                std::array<uint8_t, 28> raw{};
                std::memcpy(raw.data(), &c, sizeof c);
                packed_[style].push_back(raw);
            }
        }
    }
}

GlyphQuad FontAtlas::Glyph(char32_t codePoint, FontStyle style) const {
    int index = -1, base = 0;
    for (const Range& range : Ranges()) {
        if (codePoint >= range.first && codePoint < range.first + static_cast<char32_t>(range.count)) {
            index = base + static_cast<int>(codePoint - range.first);
            break;
        }
        // Ranges passed over still count towards the index: U+00A1 is the second entry of the
        // second range, so it gets 95 + 1 = 96.
        base += range.count;
    }
    // Relies on the first range starting at 32: '?' is 63, which gives index 31.
    if (index < 0) index = '?' - 32;
    stbtt_packedchar c;
    std::memcpy(&c, packed_[static_cast<int>(style)][static_cast<size_t>(index)].data(), sizeof c);
    float x = 0, y = 0;
    stbtt_aligned_quad q;
    // The pen starts at zero, so the corners come out relative to it; the final 0 leaves them
    // unrounded.
    stbtt_GetPackedQuad(&c, kSize, kSize, 0, &x, &y, &q, 0);
    return {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, c.xadvance};
}

float FontAtlas::Measure(std::string_view utf8, float size, FontStyle style) const {
    float width = 0;
    for (char32_t c : DecodeUtf8(utf8)) width += Glyph(c, style).advance;
    return width * size / pixelHeight_;
}

std::vector<char32_t> FontAtlas::DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // A byte that cannot start a sequence, or a sequence cut off by the end of the text, costs
        // one '?' per byte: a text ending in E2 82 yields two.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For E2 80 93, extra is 2 and the mask 0x0f
        // leaves 2; the two continuation bytes then shift in to give 0x2013.
        char32_t cp = extra == 0 ? b : static_cast<char32_t>(b & (0x3f >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cont & 0xc0) != 0x80) ok = false;
            cp = (cp << 6) | (cont & 0x3f);
        }
        out.push_back(ok ? cp : U'?');
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace bassline
