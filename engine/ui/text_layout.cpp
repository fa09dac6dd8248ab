/*
 * Places text in three passes: runs are decoded into glyphs with advances, glyphs are broken
 * greedily into lines, and each line is gathered into pieces of one style. Only then are the total
 * height and line widths known, so alignment comes last and turns line-relative positions into
 * positions in the rectangle, with y going up.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/ui/font.h"

namespace bassline {
namespace {

struct Glyph {
    char32_t cp;
    size_t run;
    float advance;
};

struct LineMetrics {
    float ascent = 0;
    float height = 0;
};

// Takes the largest ascent and height among the line's glyphs, so one big glyph makes the whole
// line taller. An empty line has no glyphs to measure and takes its font from fallbackRun. Spacing
// scales the height but not the ascent.
LineMetrics MetricsOf(const std::vector<Glyph>& glyphs, const std::vector<TextRun>& runs, size_t fallbackRun,
                      float lineSpacing) {
    LineMetrics m;
    auto add = [&](size_t run) {
        const TextStyle& s = runs[run].style;
        const Font& font = Font::Get(s.bold, s.italic);
        m.ascent = std::max(m.ascent, font.ascent(s.size));
        m.height = std::max(m.height, (font.ascent(s.size) + font.descent(s.size) + font.lineGap(s.size)) * lineSpacing);
    };
    if (glyphs.empty()) add(fallbackRun);
    for (const Glyph& g : glyphs) add(g.run);
    return m;
}

}  // namespace

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, const Rect& rect, TextAlignment alignment, bool wrap,
                             float lineSpacing) {
    TextLayout layout;
    if (runs.empty()) return layout;

    // Glyphs with their advances, kerned within a run.
    std::vector<Glyph> glyphs;
    for (size_t r = 0; r < runs.size(); ++r) {
        const TextStyle& s = runs[r].style;
        const Font& font = Font::Get(s.bold, s.italic);
        char32_t previous = 0;
        for (char32_t c : DecodeUtf8(runs[r].text)) {
            // A newline has no advance. The previous character restarts at 0 with each run, so
            // there is no kerning across a style change.
            glyphs.push_back({c, r, c == U'\n' ? 0 : font.Advance(c, previous, s.size)});
            previous = c;
        }
    }

    // Greedy breaking; the space a line breaks at belongs to no line.
    std::vector<std::vector<Glyph>> lines(1);
    float width = 0;
    size_t lastSpace = SIZE_MAX;
    for (const Glyph& g : glyphs) {
        std::vector<Glyph>& line = lines.back();
        if (g.cp == U'\n') {
            lines.emplace_back();
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        // A space never starts a new line, so trailing spaces may pass the edge. At width 100 with
        // advances of 30, "a bc" overflows at c (90 + 30): "a" stays, b is carried down and c
        // follows it. With no space to break at, the word is split before this glyph.
        if (wrap && g.cp != U' ' && !line.empty() && width + g.advance > rect.width) {
            std::vector<Glyph> carried;
            if (lastSpace != SIZE_MAX) {
                carried.assign(line.begin() + static_cast<std::ptrdiff_t>(lastSpace) + 1, line.end());
                line.resize(lastSpace);
            }
            lines.push_back(std::move(carried));
            width = 0;
            for (const Glyph& c : lines.back()) width += c.advance;
            lastSpace = SIZE_MAX;
        }
        std::vector<Glyph>& current = lines.back();
        if (g.cp == U' ') lastSpace = current.size();
        current.push_back(g);
        width += g.advance;
    }

    // Pieces per line, then alignment.
    size_t lastRun = 0;
    for (const auto& glyphLine : lines) {
        const LineMetrics m = MetricsOf(glyphLine, runs, lastRun, lineSpacing);
        TextLine line;
        line.height = m.height;
        line.baseline = m.ascent;  // from the line's top for now
        for (const Glyph& g : glyphLine) {
            if (line.pieces.empty() || line.pieces.back().style != runs[g.run].style) {
                line.pieces.push_back({{}, runs[g.run].style, line.width, 0, 0});
            }
            TextPiece& piece = line.pieces.back();
            piece.text += EncodeUtf8(std::u32string_view(&g.cp, 1));
            piece.width += g.advance;
            line.width += g.advance;
            lastRun = g.run;
        }
        layout.width = std::max(layout.width, line.width);
        layout.height += line.height;
        layout.lines.push_back(std::move(line));
    }

    // The enum's order matters: MiddleRight is 5, giving column 2 (right) and row 1 (middle).
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    float top = rect.y + rect.height;
    // A block 40 high in a rectangle 100 high starts 30 below the top edge.
    if (row == 1) top -= (rect.height - layout.height) * 0.5f;
    if (row == 2) top = rect.y + layout.height;
    for (TextLine& line : layout.lines) {
        float left = rect.x;
        if (column == 1) left += (rect.width - line.width) * 0.5f;
        if (column == 2) left += rect.width - line.width;
        // Until here the baseline held the ascent, measured down from the line's top.
        line.baseline = top - line.baseline;
        for (TextPiece& piece : line.pieces) {
            piece.x += left;
            piece.y = line.baseline;
        }
        top -= line.height;
    }
    return layout;
}

}  // namespace bassline
