#pragma once
#include <string>
#include <vector>

#include "engine/content/enum_names.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace bassline {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
BASSLINE_ENUM_NAMES(FontStyle, {"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold},
                    {"Italic", FontStyle::Italic}, {"BoldAndItalic", FontStyle::BoldAndItalic});

// A label drawn in DejaVu Sans inside the element's rectangle.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36;  // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool richText = true;  // tags style the text; off: tags show as written
    bool wrap = true;      // break lines at the rectangle's width
    float lineSpacing = 1;

    // The text as styled runs (tags applied and removed when richText is on).
    std::vector<TextRun> Runs() const;
    // Lines and pieces placed in the element's rectangle (its own space, pivot at the origin).
    TextLayout Layout() const;

    template <class V>
    void Visit(V& v) {
        Graphic::Visit(v);
        v("text", text);
        v("fontSize", fontSize);
        v("fontStyle", fontStyle);
        v("alignment", alignment);
        v("richText", richText);
        v("wrap", wrap);
        v("lineSpacing", lineSpacing);
    }
};

}  // namespace bassline
