#include "engine/render/frame/font_atlas.h"

#include <gtest/gtest.h>

#include <numeric>

#include "engine/ui/font.h"

namespace bassline {
namespace {

TEST(FontAtlas, PacksEveryFaceWithQuadsMatchingTheMetrics) {
    const FontAtlas atlas(48);
    EXPECT_GT(std::accumulate(atlas.pixels().begin(), atlas.pixels().end(), 0L), 0L);
    const GlyphQuad a = atlas.Glyph('A', false, false);
    EXPECT_GT(a.u1, a.u0);
    EXPECT_LT(a.y0, 0.0f);  // above the baseline
    // The quad fits within the advance the layout uses for it.
    EXPECT_LE(a.x1 - a.x0, Font::Get(false, false).Advance('A', 0, 48) + 2);
    const GlyphQuad bold = atlas.Glyph('W', true, false);
    const GlyphQuad regular = atlas.Glyph('W', false, false);
    EXPECT_NE(bold.u0, regular.u0);
    const GlyphQuad unknown = atlas.Glyph(U'\x4e00', false, false);
    const GlyphQuad question = atlas.Glyph('?', false, false);
    EXPECT_EQ(unknown.u0, question.u0);

    // Shapes sample a block of full coverage that no glyph overlaps.
    const auto texel = [&](float u, float v) {
        return atlas.pixels()[static_cast<size_t>(v * FontAtlas::kSize) * FontAtlas::kSize + static_cast<size_t>(u * FontAtlas::kSize)];
    };
    for (float du : {-1.0f, 0.0f})
        for (float dv : {-1.0f, 0.0f}) EXPECT_EQ(texel(atlas.whiteU() + du / FontAtlas::kSize, atlas.whiteV() + dv / FontAtlas::kSize), 255);
}

}  // namespace
}  // namespace bassline
