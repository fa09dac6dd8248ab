#include "engine/input/input_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace bassline {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ParseNumber(std::string_view word, double& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& fileName) {
    InputScript script;
    int lineNumber = 0;
    double lastTime = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) continue;

        auto fail = [&](const std::string& problem) -> InputScriptError {
            return InputScriptError(fileName + ":" + std::to_string(lineNumber) + ": " + problem);
        };
        auto arguments = [&](size_t count, const char* usage) {
            if (words.size() != count + 2) throw fail(std::string("expected '") + usage + "'");
        };
        auto coordinate = [&](size_t index, const char* axis) {
            double v = 0;
            if (!ParseNumber(words[index], v))
                throw fail(std::string(axis) + " is not a number: '" + std::string(words[index]) + "'");
            return static_cast<float>(v);
        };

        ScriptedEvent e;
        e.line = lineNumber;
        if (!ParseNumber(words[0], e.time) || e.time < 0)
            throw fail("time is not a number of seconds: '" + std::string(words[0]) + "'");
        if (e.time < lastTime) throw fail("time " + std::string(words[0]) + " is earlier than the line before");
        lastTime = e.time;
        if (words.size() < 2) throw fail("missing event after the time (down, move, up or key)");
        const std::string_view kind = words[1];
        if (kind == "down" || kind == "move") {
            arguments(2, kind == "down" ? "<time> down X Y" : "<time> move X Y");
            e.event.kind = kind == "down" ? InputEvent::Kind::Down : InputEvent::Kind::Move;
            e.event.position = Vector2(coordinate(2, "X"), coordinate(3, "Y"));
        } else if (kind == "up") {
            arguments(0, "<time> up");
            e.event.kind = InputEvent::Kind::Up;
        } else if (kind == "key") {
            arguments(1, "<time> key K");
            e.event.kind = InputEvent::Kind::Key;
            e.event.key = std::string(words[2]);
        } else {
            throw fail("unknown event '" + std::string(kind) + "' (down, move, up or key)");
        }
        script.events_.push_back(std::move(e));
    }
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputScriptError(file.string() + ": cannot read the input script");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

}  // namespace bassline
