/*
 * Measures bracket nesting in one pass over the raw text with a counter, not recursion, so the
 * text's depth cannot exhaust the stack.
 */
#include "engine/content/json_depth.h"

#include <algorithm>

namespace bassline {

size_t JsonDepth(std::string_view text) {
    size_t depth = 0;
    size_t deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // For [{"a":"]"}] the count peaks at 2.
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace bassline
