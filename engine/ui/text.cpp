/*
 * Turns a label's fields into styled runs and has TextLayout::Build place them in the element's
 * rectangle. Layout does this work on each call, while CachedLayout compares the current inputs
 * with those of its last build and reuses the result when they match. The cache is mutable, so a
 * const label can refresh it.
 */
#include "engine/ui/text.h"

#include "engine/ui/rect_transform.h"

namespace bassline {

std::vector<TextRun> Text::Runs() const {
    const bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    const bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    const TextStyle base{color, bold, italic, fontSize};
    if (richText) return RichText::Parse(text, base);
    // Without runs, Build returns a layout with no lines and zero size.
    if (text.empty()) return {};
    return {TextRun{text, base}};
}

TextLayout Text::Layout() const {
    const RectTransform* rect = rectTransform();
    return TextLayout::Build(Runs(), rect ? rect->rect() : Rect{}, alignment, wrap, lineSpacing);
}

const TextLayout& Text::CachedLayout() const {
    const RectTransform* element = rectTransform();
    const Rect rect = element ? element->rect() : Rect{};
    const LayoutInputs& was = cache_.inputs;
    // Compared field by field first, so an unchanged label costs no copy of its text.
    const bool same = cache_.valid && was.text == text && was.fontSize == fontSize && was.fontStyle == fontStyle &&
                      was.alignment == alignment && was.richText == richText && was.wrap == wrap &&
                      was.lineSpacing == lineSpacing && was.color == color && was.rect == rect;
    if (!same) {
        cache_.layout = TextLayout::Build(Runs(), rect, alignment, wrap, lineSpacing);
        // A new field that affects layout must be added here and to the comparison above, or
        // changing it would leave the old layout standing.
        cache_.inputs = {text, fontSize, fontStyle, alignment, richText, wrap, lineSpacing, color, rect};
        cache_.valid = true;
        ++cache_.version;
    }
    return cache_.layout;
}

}  // namespace bassline
