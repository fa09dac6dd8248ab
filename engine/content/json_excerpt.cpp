#include "engine/content/json_excerpt.h"

#include <nlohmann/json.hpp>

namespace bassline {
namespace {

// The length of the longest start of `text` of at most `size` bytes that ends on a whole
// UTF-8 character.
size_t WholeCharacters(std::string_view text, size_t size) {
    if (size >= text.size()) return text.size();
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    return size;
}

// Appends the JSON text of `value` until `out` holds more than `limit` bytes; each level of
// nesting writes a bracket first, so the walk goes at most `limit` levels deep.
void Append(const nlohmann::json& value, std::string& out, size_t limit) {
    if (out.size() > limit) return;
    switch (value.type()) {
        case nlohmann::json::value_t::array: {
            out += '[';
            bool first = true;
            for (const nlohmann::json& element : value) {
                if (out.size() > limit) return;
                if (!first) out += ',';
                first = false;
                Append(element, out, limit);
            }
            out += ']';
            return;
        }
        case nlohmann::json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (out.size() > limit) return;
                if (!first) out += ',';
                first = false;
                Append(nlohmann::json(TextExcerpt(it.key(), limit)), out, limit);
                out += ':';
                Append(it.value(), out, limit);
            }
            out += '}';
            return;
        }
        case nlohmann::json::value_t::string: {
            const std::string& text = value.get_ref<const std::string&>();
            // Escaped from a cut copy: a long string is never copied whole.
            const std::string_view start(text.data(), WholeCharacters(text, limit + 1));
            out += nlohmann::json(std::string(start)).dump();
            return;
        }
        default: out += value.dump(); return;  // a number, a boolean, null: a few characters
    }
}

}  // namespace

std::string TextExcerpt(std::string_view text, size_t maxChars) {
    if (text.size() <= maxChars) return std::string(text);
    return std::string(text.substr(0, WholeCharacters(text, maxChars))) + "...";
}

std::string JsonExcerpt(const nlohmann::json& value, size_t maxChars) {
    std::string out;
    Append(value, out, maxChars);
    return TextExcerpt(out, maxChars);
}

}  // namespace bassline
