#include "engine/ui/text.h"

#include "engine/ui/rect_transform.h"

namespace bassline {

std::vector<TextRun> Text::Runs() const {
    const bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    const bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    const TextStyle base{color, bold, italic, fontSize};
    if (richText) return RichText::Parse(text, base);
    if (text.empty()) return {};
    return {TextRun{text, base}};
}

TextLayout Text::Layout() const {
    const RectTransform* rect = rectTransform();
    return TextLayout::Build(Runs(), rect ? rect->rect() : Rect{}, alignment, wrap, lineSpacing);
}

}  // namespace bassline
