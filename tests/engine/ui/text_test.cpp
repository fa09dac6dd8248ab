/*
 * Checks the path of a text from its bytes to placed lines. RichText::Parse turns tags into runs
 * of one style each, TextLayout::Build breaks and aligns those runs in a box, and the Text
 * component keeps the result until an input changes. The layout tests compare measured widths with
 * each other or with the box instead of fixed numbers, so they don't depend on exact glyph sizes.
 * The last test covers the UTF-8 conversion.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/test_engine.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace bassline::test {
namespace {

// The base style that Parse starts from, so an expected run names only what its tags change.
TextStyle Style(Color color = Color::white(), bool bold = false, bool italic = false, float size = 36) {
    return {color, bold, italic, size};
}

TEST(RichText, ParsesTagsIntoStyledRuns) {
    const Color orange(1, 165 / 255.0f, 0, 1);
    const Color hex(0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1);
    // Eight digits carry the alpha in the last pair, here 0x80 / 255, about 0.5; with six digits
    // the alpha is 1.
    const Color hexAlpha(1, 0, 0, 0x80 / 255.0f);
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Only the innermost open tag can be closed. In <b><i>x</b></i> the </b> meets an open <i> and
    // stays as text, then </i> closes the italics, which leaves one bold italic run "x</b>".
    const Case cases[] = {
        {"plain", {{"plain", Style()}}},
        {"<color=green> ♥ ♥ </color>x", {{" ♥ ♥ ", Style(Color(0, 128 / 255.0f, 0))}, {"x", Style()}}},
        {"a<b>b<i>c</i></b>d", {{"a", Style()}, {"b", Style(Color::white(), true)}, {"c", Style(Color::white(), true, true)}, {"d", Style()}}},
        {"<color=#123456>x</color>", {{"x", Style(hex)}}},
        {"<color=#ff000080>x</color>", {{"x", Style(hexAlpha)}}},
        {"<color=\"orange\">x</color>", {{"x", Style(orange)}}},
        {"<size=60>big</size> small", {{"big", Style(Color::white(), false, false, 60)}, {" small", Style()}}},
        {"<b>open to the end", {{"open to the end", Style(Color::white(), true)}}},
        {"<b></b>", {}},
        // Not understood: written as they stand.
        {"<u>x</u>", {{"<u>x</u>", Style()}}},
        {"<color=nope>x</color>", {{"<color=nope>x</color>", Style()}}},
        {"<size=-3>x", {{"<size=-3>x", Style()}}},
        {"<b=1>x", {{"<b=1>x", Style()}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", Style()}}},
        {"a </b> b", {{"a </b> b", Style()}}},
        {"<b><i>x</b></i>", {{"x</b>", Style(Color::white(), true, true)}}},
        {"<b", {{"<b", Style()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Compares the number of runs too, so a tag kept as text must join its neighbours in one
        // run, and an empty pair of tags must leave no run.
        EXPECT_EQ(RichText::Parse(c.text, Style()), c.runs);
    }
}

TEST(RichText, StripKeepsOnlyTheText) {
    // Tags that Parse doesn't know, such as <u>, count as text and survive the stripping.
    EXPECT_EQ(RichText::Strip("<color=red>⁉ </color><b>Level</b> <u>3</u>"), "⁉ Level <u>3</u>");
}

TEST(TextLayout, WrapsAtSpacesWithinTheWidthAndAligns) {
    // Gives three runs with the bold 12 in the middle, so lines have to be filled across changes
    // of style.
    const std::vector<TextRun> runs = RichText::Parse("Current level: <b>12</b> of many more", Style());
    const Rect box{-150, -200, 300, 400};
    const TextLayout wrapped = TextLayout::Build(runs, box, TextAlignment::UpperCenter, true);
    ASSERT_GT(wrapped.lines.size(), 1u);
    std::string joined;
    for (const TextLine& line : wrapped.lines) {
        EXPECT_LE(line.width, box.width + 1e-3f);
        const float left = line.pieces.front().x;
        // The gap on the left of the line must equal the gap on its right.
        EXPECT_NEAR(left - box.x, box.x + box.width - (left + line.width), 1e-3f) << "centred";
        for (const TextPiece& piece : line.pieces) joined += piece.text;
        // Marks the end of each line, so a space kept before a break would show up as " |".
        joined += "|";
    }
    EXPECT_EQ(joined.find(" |"), std::string::npos) << "the breaking space belongs to no line: " << joined;
    EXPECT_NE(joined.find("12"), std::string::npos);
    // The first baseline sits one ascent below the top; lines go down the box.
    EXPECT_NEAR(wrapped.lines[0].baseline, box.y + box.height - Font::Get(true, false).ascent(36), 1e-3f);
    EXPECT_LT(wrapped.lines[1].baseline, wrapped.lines[0].baseline);

    // Without wrapping the text stays on one line and may be wider than the box. Aligned right,
    // its end stays on the box's right edge at 150 and the excess runs out to the left.
    const TextLayout single = TextLayout::Build(runs, box, TextAlignment::LowerRight, false);
    ASSERT_EQ(single.lines.size(), 1u);
    EXPECT_GT(single.width, box.width);
    EXPECT_NEAR(single.lines[0].pieces.back().x + single.lines[0].pieces.back().width, box.x + box.width, 1e-3f);
    EXPECT_NEAR(single.height, single.lines[0].height, 1e-3f);
}

TEST(TextLayout, NewlinesBreakAndWiderGlyphsMeasureWider) {
    // The box is far wider than either part, so the break can only come from the newline.
    const TextLayout layout = TextLayout::Build({{"WW\nii", Style()}}, {0, 0, 1000, 1000}, TextAlignment::UpperLeft, true);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_GT(layout.lines[0].width, layout.lines[1].width);
    EXPECT_GT(Font::Get(true, false).Width(U"m", 36), Font::Get(false, false).Width(U"m", 36));
}

TEST(Text, IsLaidOutAgainOnlyWhenItChanges) {
    TestEngine engine;
    GameObject* label = RectTransform::CreateObject("Label");
    auto* text = label->AddComponent<Text>();
    text->text = "SCORE 10";
    text->wrap = false;
    const float width = text->CachedLayout().width;
    // Read after the first CachedLayout(), so it already counts that layout and later versions can
    // be compared with it.
    const uint32_t first = text->layoutVersion();
    text->CachedLayout();
    text->CachedLayout();
    EXPECT_EQ(text->layoutVersion(), first) << "the same text, style and rectangle";
    text->text = "SCORE 100";
    EXPECT_GT(text->CachedLayout().width, width);
    // The CachedLayout() call in the line before does the new layout; the version must rise by
    // exactly one for it.
    EXPECT_EQ(text->layoutVersion(), first + 1);
    // The plus turns each lambda into a plain function pointer, which gives the list one element
    // type. The cast to RectTransform holds because the label was made by
    // RectTransform::CreateObject.
    for (auto change : {+[](Text& t) { t.color = Color(1, 0, 0, 1); }, +[](Text& t) { t.fontSize = 50; },
                        +[](Text& t) { t.alignment = TextAlignment::MiddleCenter; },
                        +[](Text& t) { static_cast<RectTransform*>(t.transform())->SetSizeDelta({300, 80}); }}) {
        const uint32_t before = text->layoutVersion();
        change(*text);
        text->CachedLayout();
        EXPECT_EQ(text->layoutVersion(), before + 1);
    }
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(DecodeUtf8("a♥⁉"), U"a♥⁉");
    // The literal is split because \xff followed by b would be read as one longer hex escape. The
    // bytes e2 99 begin a three-byte character that never ends, and each of them becomes its own
    // U+FFFD.
    EXPECT_EQ(DecodeUtf8("a\xff" "b\xe2\x99"), U"a\uFFFDb\uFFFD\uFFFD");
    EXPECT_EQ(EncodeUtf8(U"a♥⁉😀"), "a♥⁉😀");
}

}  // namespace
}  // namespace bassline::test
