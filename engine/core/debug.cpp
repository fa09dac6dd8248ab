/*
 * Sends log lines to the console and to the innermost live capture. Each message passes through
 * Write, which records the raw text first and then, unless the capture is quiet, turns the
 * rich-text tags into terminal codes or strips them. Both conversions share one tag walker and
 * differ only in the callback they give it.
 */
#include "engine/core/debug.h"

#include <unistd.h>

#include <cstdio>
#include <map>

namespace bassline {
namespace {

bool IsTerminal(FILE* f) { return isatty(fileno(f)) == 1; }

std::string AnsiForColour(std::string_view name) {
    // std::less<> lets find take the string_view without building a string.
    static const std::map<std::string, std::string, std::less<>> colours = {
        {"black", "30"}, {"red", "31"},     {"green", "32"}, {"yellow", "33"}, {"blue", "34"},
        {"magenta", "35"}, {"cyan", "36"}, {"white", "37"},  {"grey", "90"},   {"gray", "90"},
        {"orange", "33"},
    };
    auto it = colours.find(name);
    // An unknown colour name gives code 39, the terminal's default foreground.
    return "\x1b[" + (it != colours.end() ? it->second : std::string("39")) + "m";
}

// Walks the tags of `text`; `onTag(tag, closing, value)` returns what replaces the tag.
template <class F>
std::string RewriteTags(std::string_view text, F onTag) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // A '<' that opens no known tag is copied as one plain character and the scan goes on
            // right after it. In "a < b <b>" the first '<' pairs with the final '>', matches
            // nothing and is kept, yet the real <b> is still found.
            const size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, end - i - 1);
                const bool closing = !tag.empty() && tag[0] == '/';
                if (closing) tag.remove_prefix(1);
                std::string_view value;
                // "color=red" splits into tag "color" and value "red"; without '=' the value stays
                // empty.
                if (const size_t eq = tag.find('='); eq != std::string_view::npos) {
                    value = tag.substr(eq + 1);
                    tag = tag.substr(0, eq);
                }
                if (tag == "color" || tag == "b" || tag == "i" || tag == "size") {
                    out += onTag(tag, closing, value);
                    i = end + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace

Debug::Capture*& Debug::CurrentCapture() {
    // The one shared slot, returned by reference so that captures can replace the pointer itself.
    static Capture* current = nullptr;
    return current;
}

std::string Debug::StripRichText(std::string_view text) {
    return RewriteTags(text, [](std::string_view, bool, std::string_view) { return std::string(); });
}

std::string Debug::RichTextToAnsi(std::string_view text) {
    return RewriteTags(text, [](std::string_view tag, bool closing, std::string_view value) -> std::string {
        // Each closing code resets only its own attribute, so bold survives the end of a colour.
        // Colours do not stack: closing an inner one returns to the default, not to the outer
        // colour.
        if (tag == "color") return closing ? "\x1b[39m" : AnsiForColour(value);
        if (tag == "b") return closing ? "\x1b[22m" : "\x1b[1m";
        if (tag == "i") return closing ? "\x1b[23m" : "\x1b[3m";
        return "";
    });
}

void Debug::Write(LogLevel level, std::string_view message) {
    Capture* capture = CurrentCapture();
    // Recorded before the quiet test and before tags are converted, so captured text is the same
    // on a terminal or in a pipe.
    if (capture) capture->lines_.push_back({level, std::string(message)});
    if (capture && capture->quiet_) return;
    FILE* out = level == LogLevel::Log ? stdout : stderr;
    // Tested per stream: with stdout redirected to a file, errors on a terminal stderr keep their
    // colours.
    const bool tty = IsTerminal(out);
    std::string line = tty ? RichTextToAnsi(message) : StripRichText(message);
    const char* prefix = level == LogLevel::Warning ? (tty ? "\x1b[33mwarning:\x1b[39m " : "warning: ")
                         : level == LogLevel::Error ? (tty ? "\x1b[31merror:\x1b[39m " : "error: ")
                                                    : "";
    std::fprintf(out, "%s%s\n", prefix, line.c_str());
    std::fflush(out);
}

void Debug::Log(std::string_view message) { Write(LogLevel::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

// Saves the outer capture before taking its place. While captures nest, only the innermost records
// lines, and its quiet flag alone decides about the console. They must end in reverse order of
// creation, or the slot is restored to the wrong one.
Debug::Capture::Capture(bool quiet) : quiet_(quiet), previous_(CurrentCapture()) { CurrentCapture() = this; }
Debug::Capture::~Capture() { CurrentCapture() = previous_; }

bool Debug::Capture::Contains(std::string_view fragment, LogLevel level) const {
    for (const LogLine& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool Debug::Capture::Contains(std::string_view fragment) const {
    for (const LogLine& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int Debug::Capture::Count(LogLevel level) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const LogLine& l : lines_) n += l.level == level;
    return n;
}

}  // namespace bassline
