/*
 * Rasterises four font faces into one 8-bit texture during construction, then answers glyph
 * lookups from the stored records. The constructor packs the same character ranges for each face
 * and appends their records in that order, and Glyph repeats the walk to turn a code point into an
 * index. Ranges is therefore the contract between the two. Once built, the atlas is only read.
 */
#include "engine/render/frame/font_atlas.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/ui/font.h"

// Private copy of the packer; static so it never clashes with the metrics side's copy.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace bassline {

// The header stores records as raw bytes, so it need not include stb; this catches a record that
// would not fit.
static_assert(sizeof(stbtt_packedchar) <= 28, "packed glyph storage too small");

// The ASCII range must stay first, as the fallback index in Glyph counts from 32.
const std::array<FontAtlas::Range, 7>& FontAtlas::Ranges() {
    // ASCII, Latin-1, and the dash, bullet, ellipsis, "⁉", the card suits and the notes (♥ .. ♫)
    // the game's texts use.
    static const std::array<Range, 7> ranges = {
        {{32, 95}, {160, 96}, {0x2013, 2}, {0x2022, 1}, {0x2026, 1}, {0x2049, 1}, {0x2665, 7}}};
    return ranges;
}

FontAtlas::FontAtlas(float emPixels) : emPixels_(emPixels), pixels_(static_cast<size_t>(kSize) * kSize) {
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, pixels_.data(), kSize, kSize, 0, 1, nullptr))
        throw std::runtime_error("font atlas could not be set up");
    // Ends the packing on every way out of the constructor, including the exceptions below.
    struct PackGuard {
        stbtt_pack_context* p;
        ~PackGuard() { stbtt_PackEnd(p); }
    } guard{&pack};
    // Bit 0 of the face is bold and bit 1 italic, the same numbering Glyph uses.
    for (int face = 0; face < 4; ++face) {
        const std::vector<unsigned char>& font = Font::Get((face & 1) != 0, (face & 2) != 0).fileData();
        for (const Range& range : Ranges()) {
            std::vector<stbtt_packedchar> chars(static_cast<size_t>(range.count));
            // STBTT_POINT_SIZE makes stb scale by the em square instead of the ascent-to-descent
            // height, which is what dividing a text size by emPixels relies on. A zero result
            // means some glyph found no room.
            if (!stbtt_PackFontRange(&pack, font.data(), 0, STBTT_POINT_SIZE(emPixels), static_cast<int>(range.first),
                                     range.count, chars.data()))
                throw std::runtime_error("font atlas is too small");
            for (const stbtt_packedchar& c : chars) {
                std::array<uint8_t, 28> raw{};
                std::memcpy(raw.data(), &c, sizeof c);
                packed_[face].push_back(raw);
            }
        }
    }
    // The full-coverage block for shapes (whiteU, whiteV): glyphs are packed from the first
    // corner and never reach this far.
    for (int y = kSize - 4; y < kSize; ++y)
        for (int x = kSize - 4; x < kSize; ++x) {
            uint8_t& texel = pixels_[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)];
            // A texel already set means a glyph reached the corner. The block covers texels 2044
            // to 2047, and whiteU and whiteV point at 2046, the border between its middle texels,
            // so linear filtering reads full coverage only.
            if (texel != 0) throw std::runtime_error("font atlas is too full for its shape block");
            texel = 255;
        }
}

GlyphQuad FontAtlas::Glyph(char32_t codePoint, bool bold, bool italic) const {
    int index = -1, base = 0;
    for (const Range& range : Ranges()) {
        if (codePoint >= range.first && codePoint < range.first + static_cast<char32_t>(range.count)) {
            // Index of the record within its face: U+00E9 is 233, in the second range, so 95 +
            // (233 - 160) = 168.
            index = base + static_cast<int>(codePoint - range.first);
            break;
        }
        base += range.count;
    }
    if (index < 0) index = '?' - 32;
    const int face = (bold ? 1 : 0) | (italic ? 2 : 0);
    stbtt_packedchar c;
    std::memcpy(&c, packed_[face][static_cast<size_t>(index)].data(), sizeof c);
    // Starting the pen at zero makes the quad relative to it. The final 0 turns off rounding to
    // whole pixels, which would distort a quad that is scaled later.
    float x = 0, y = 0;
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(&c, kSize, kSize, 0, &x, &y, &q, 0);
    return {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1};
}

}  // namespace bassline
