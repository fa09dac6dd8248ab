/*
 * Splits marked-up text into styled runs, or strips the markup, through one shared walk over the
 * text. The walk holds the current style and a stack of open tags; on each understood tag it hands
 * the literal text so far to a callback and then switches style. Parsing and stripping differ only
 * in that callback, so both recognise the same tags.
 */
#include "engine/ui/rich_text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

namespace bassline {
namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};

constexpr std::array<NamedColor, 22> kNamedColors{{
    {"aqua", 0x00ffff},   {"black", 0x000000},     {"blue", 0x0000ff},  {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},   {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},   {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},  {"magenta", 0xff00ff},
    {"maroon", 0x800000}, {"navy", 0x000080},      {"olive", 0x808000}, {"orange", 0xffa500},
    {"purple", 0x800080}, {"red", 0xff0000},       {"silver", 0xc0c0c0}, {"teal", 0x008080},
    {"white", 0xffffff},  {"yellow", 0xffff00},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Removes one pair of matching quotes; a lone or mismatched quote stays and is left for the
// value's parser to judge.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// An opening tag understood by Parse: applies it to `style` and returns true.
bool ApplyTag(std::string_view name, std::optional<std::string_view> value, TextStyle& style) {
    if (name == "b" || name == "i") {
        // These tags take no value, so something like <b=1> is left as text.
        if (value) return false;
        (name == "b" ? style.bold : style.italic) = true;
        return true;
    }
    if (!value) return false;
    const std::string_view v = Unquote(*value);
    if (name == "color") {
        const auto c = RichText::ParseColor(v);
        if (!c) return false;
        style.color = *c;
        return true;
    }
    if (name == "size") {
        float size = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
        // The whole value must be a finite positive number: "20px" fails because parsing stops at
        // the p.
        if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(size) || size <= 0) return false;
        style.size = size;
        return true;
    }
    return false;
}

// The name is a view into the walked text, and outer is the style to restore when the tag closes.
struct OpenTag {
    std::string_view name;
    TextStyle outer;
};

// Walks the text, calling `emit(piece, style)` for the literal text between understood tags.
template <class Emit>
void Walk(std::string_view text, const TextStyle& base, Emit&& emit) {
    TextStyle style = base;
    std::vector<OpenTag> open;
    size_t literalStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = text.find('>', i + 1);
        // With no '>' left, no further tag can be complete; the final emit outputs the remainder.
        if (close == std::string_view::npos) break;
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool understood = false;
        // Tags are applied to a copy, so a rejected one leaves the current style untouched.
        TextStyle next = style;
        if (!tag.empty() && tag[0] == '/') {
            // Only the innermost tag can close: in <b><i>x</b> the last tag stays as text because
            // i is on top of the stack.
            if (!open.empty() && open.back().name == tag.substr(1)) {
                next = open.back().outer;
                open.pop_back();
                understood = true;
            }
        } else {
            const size_t eq = tag.find('=');
            const std::string_view name = tag.substr(0, eq);
            const auto value = eq == std::string_view::npos ? std::nullopt : std::optional(tag.substr(eq + 1));
            if (ApplyTag(name, value, next)) {
                open.push_back({name, style});
                understood = true;
            }
        }
        if (!understood) {
            // Moving on by one character lets a later '<' still open a tag. In "a < b <b>x</b>"
            // the first candidate is " b <b", which is rejected, and the scan then finds <b>.
            ++i;  // the '<' is ordinary text
            continue;
        }
        // The text before the tag belongs to the old style, so it is emitted before the switch.
        // The piece is empty when two tags touch.
        emit(text.substr(literalStart, i - literalStart), style);
        style = next;
        i = close + 1;
        literalStart = i;
    }
    // Tags still open at the end need no closing; their style simply runs to the end of the text.
    emit(text.substr(literalStart), style);
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value[0] == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha stays 1 when only six digits are given. "#ff8000" gives 1, 128/255 (about 0.5) and
        // 0.
        float channels[4] = {1, 1, 1, 1};
        for (size_t c = 0; c < hex.size() / 2; ++c) {
            const int hi = HexDigit(hex[2 * c]);
            const int lo = HexDigit(hex[2 * c + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color(channels[0], channels[1], channels[2], channels[3]);
    }
    std::string lower(value);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const NamedColor& n : kNamedColors)
        if (n.name == lower)
            return Color(static_cast<float>((n.rgb >> 16) & 0xff) / 255.0f, static_cast<float>((n.rgb >> 8) & 0xff) / 255.0f,
                         static_cast<float>(n.rgb & 0xff) / 255.0f, 1);
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text, const TextStyle& base) {
    std::vector<TextRun> runs;
    Walk(text, base, [&](std::string_view piece, const TextStyle& style) {
        if (piece.empty()) return;
        // Merging looks at the style and not at the tags, so <b>a</b><b>b</b> gives one bold run
        // "ab"; the empty piece between them was dropped above.
        if (!runs.empty() && runs.back().style == style) {
            runs.back().text += piece;
        } else {
            runs.push_back({std::string(piece), style});
        }
    });
    return runs;
}

// The base style has no effect here, since the callback ignores styles and joins the pieces.
std::string RichText::Strip(std::string_view text) {
    std::string out;
    Walk(text, TextStyle{}, [&](std::string_view piece, const TextStyle&) { out += piece; });
    return out;
}

}  // namespace bassline
