#pragma once
// Places styled runs in a rectangle: lines broken at newlines and, when wrapping, at spaces
// before the width is exceeded; lines aligned horizontally and the block vertically.
#include <string>
#include <vector>

#include "engine/content/enum_names.h"
#include "engine/ui/rect.h"
#include "engine/ui/rich_text.h"

namespace bassline {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
BASSLINE_ENUM_NAMES(TextAlignment, {"UpperLeft", TextAlignment::UpperLeft}, {"UpperCenter", TextAlignment::UpperCenter},
                    {"UpperRight", TextAlignment::UpperRight}, {"MiddleLeft", TextAlignment::MiddleLeft},
                    {"MiddleCenter", TextAlignment::MiddleCenter}, {"MiddleRight", TextAlignment::MiddleRight},
                    {"LowerLeft", TextAlignment::LowerLeft}, {"LowerCenter", TextAlignment::LowerCenter},
                    {"LowerRight", TextAlignment::LowerRight});

// Text of one style on one line; x is its left edge, y the line's baseline.
struct TextPiece {
    std::string text;
    TextStyle style;
    float x = 0;
    float y = 0;
    float width = 0;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;
    float height = 0;
    float baseline = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0;   // of the widest line
    float height = 0;  // of all lines

    static TextLayout Build(const std::vector<TextRun>& runs, const Rect& rect, TextAlignment alignment, bool wrap,
                            float lineSpacing = 1);
};

}  // namespace bassline
