#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/enum_names.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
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
    // The same, kept from the last call and laid out again only when the text, its style or
    // its rectangle changed since: what the renderer draws from every frame.
    const TextLayout& CachedLayout() const;
    // Goes up each time CachedLayout lays the text out again.
    uint32_t layoutVersion() const { return cache_.version; }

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

private:
    // What the layout was made from.
    struct LayoutInputs {
        std::string text;
        float fontSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        TextAlignment alignment = TextAlignment::UpperLeft;
        bool richText = true;
        bool wrap = true;
        float lineSpacing = 1;
        Color color;
        Rect rect;
    };
    struct LayoutCache {
        bool valid = false;
        uint32_t version = 0;
        LayoutInputs inputs;
        TextLayout layout;
    };
    mutable LayoutCache cache_;
};

}  // namespace bassline
