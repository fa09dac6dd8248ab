/*
 * Expands numbered holes in a single left-to-right pass over the pattern. Doubled braces become
 * single ones, other text is copied, and each hole picks an argument by index. The three vectors
 * run in parallel, so one index selects an argument's text, its number and whether that number is
 * meaningful.
 */
#include "engine/core/string_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bassline::detail {

std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& plain,
                       const std::vector<double>& numeric, const std::vector<bool>& isNumber) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        const size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            // An opening brace that is never closed is copied as plain text with all that follows.
            out += pattern.substr(i);
            break;
        }
        std::string_view hole = pattern.substr(i + 1, close - i - 1);
        std::string_view specifier;
        if (const size_t colon = hole.find(':'); colon != std::string_view::npos) {
            specifier = hole.substr(colon + 1);
            hole = hole.substr(0, colon);
        }
        // Text that is not a number reads as 0, so "{}" means the first argument. A negative index
        // becomes a huge size_t and is dropped by the range check below, like any index past the
        // last argument.
        const size_t index = static_cast<size_t>(std::atoi(std::string(hole).c_str()));
        i = close;
        if (index >= plain.size()) continue;
        if (specifier.empty() || !isNumber[index]) {
            out += plain[index];
            continue;
        }
        const char kind = static_cast<char>(specifier[0] & ~0x20);  // upper case
        const int width = specifier.size() > 1 ? std::atoi(std::string(specifier.substr(1)).c_str()) : 0;
        char buffer[64];
        if (kind == 'D') {
            const long long v = std::llround(numeric[index]);
            // The sign is written apart from the digits, so the width counts digits only: -7 with
            // D3 gives "-007".
            std::snprintf(buffer, sizeof buffer, "%s%0*lld", v < 0 ? "-" : "", width, v < 0 ? -v : v);
        } else if (kind == 'F') {
            // F without a digit count means two decimals, so 1.5 becomes "1.50".
            std::snprintf(buffer, sizeof buffer, "%.*f", specifier.size() > 1 ? width : 2, numeric[index]);
        } else if (kind == 'N') {
            std::snprintf(buffer, sizeof buffer, "%lld", std::llround(numeric[index]));
        } else {
            std::snprintf(buffer, sizeof buffer, "%s", plain[index].c_str());
        }
        out += buffer;
    }
    return out;
}

}  // namespace bassline::detail
