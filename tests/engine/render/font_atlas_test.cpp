#include "engine/render/font_atlas.h"

#include <gtest/gtest.h>

#include <numeric>

namespace bassline {
namespace {

TEST(FontAtlas, PacksAllFourStylesAndMeasuresText) {
    const FontAtlas atlas(48);
    const long ink = std::accumulate(atlas.pixels().begin(), atlas.pixels().end(), 0L);
    EXPECT_GT(ink, 0);
    const GlyphQuad a = atlas.Glyph('A', FontStyle::Regular);
    EXPECT_GT(a.advance, 10.0f);
    EXPECT_GT(a.u1, a.u0);
    EXPECT_GT(atlas.Measure("Bold", 48, FontStyle::Bold), atlas.Measure("Bold", 48, FontStyle::Regular));
    EXPECT_NEAR(atlas.Measure("AB", 24), atlas.Measure("AB", 48) / 2, 1e-3f);
    EXPECT_GT(atlas.Glyph(U'♥', FontStyle::Regular).advance, 0.0f);
}

TEST(FontAtlas, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(FontAtlas::DecodeUtf8("a\xc3\xa9"), (std::vector<char32_t>{U'a', U'é'}));
    EXPECT_EQ(FontAtlas::DecodeUtf8("\xe2\x99\xa5"), (std::vector<char32_t>{U'♥'}));
    EXPECT_EQ(FontAtlas::DecodeUtf8("\xc3"), (std::vector<char32_t>{U'?'}));
    EXPECT_EQ(FontAtlas::DecodeUtf8("\xff" "b"), (std::vector<char32_t>{U'?', U'b'}));
}

TEST(FontAtlas, MissingFontFolderIsAClearError) {
    try {
        FontAtlas atlas(32, "/nonexistent/fonts");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/fonts/DejaVuSans.ttf"), std::string::npos);
    }
}

}  // namespace
}  // namespace bassline
