#pragma once
// Rich-text tags of labels: <color=name> or <color=#rrggbb[aa]>, <b>, <i>, <size=N>, each
// closed by its own </tag>. A tag that is not understood, or a closing tag that does not close
// the innermost open one, stays in the text as written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace bassline {

struct TextStyle {
    Color color = Color::white();
    bool bold = false;
    bool italic = false;
    float size = 36;
    bool operator==(const TextStyle&) const = default;
};

// A stretch of text in one style.
struct TextRun {
    std::string text;
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    // Adjacent runs of the same style are merged; no run is empty.
    static std::vector<TextRun> Parse(std::string_view text, const TextStyle& base);
    // The text without its tags (the same tags Parse understands).
    static std::string Strip(std::string_view text);
    // A colour name (red, green, white, ...) or #rrggbb / #rrggbbaa.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace bassline
