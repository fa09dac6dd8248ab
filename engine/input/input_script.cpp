/*
 * Turns the text of an input script into a list of timed events, or throws an InputScriptError at
 * the first thing wrong. Load opens and vets the file, reads it whole and passes the text to
 * Parse, which goes line by line: cut the comment, split into words, check them, append one event.
 * The words are views into that text, so it must outlive the parsing; the finished events own
 * their data. Nothing is shared between calls.
 */
#include "engine/input/input_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace bassline {
namespace {

// Carriage return counts as a separator, so lines ending in CR LF parse like those ending in LF.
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

// A word of the file as an error shows it: at most 32 characters, bytes that are not printable
// ASCII as \xNN, so a binary file gives one readable line.
std::string Shown(std::string_view word) {
    constexpr size_t kLimit = 32;
    std::string out = "'";
    for (size_t i = 0; i < word.size() && i < kLimit; ++i) {
        // Unsigned, because a negative char would index outside the hex digits below; byte 0x1b
        // comes out as \x1b.
        const auto c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    out += word.size() > kLimit ? "'..." : "'";
    return out;
}

// The whole word must be the number: "1.5x" stops short of the end and fails. from_chars also
// accepts "inf" and "nan", which isfinite turns away.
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
    // With `<=`, text ending in a newline yields one last empty line, which is skipped; then start
    // becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines are skipped, so errors give the line an editor shows.
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) continue;

        auto fail = [&](const std::string& problem) -> InputScriptError {
            return InputScriptError(fileName + ":" + std::to_string(lineNumber) + ": " + problem);
        };
        // `fingered`: one more word, when given, names the finger.
        auto arguments = [&](size_t count, const char* usage, bool fingered) {
            // The 2 stands for the time and the event word: "0.5 down 540 300" has 2 + 2 words, or
            // 5 with a finger. This must run before words[2] and later are read, as `coordinate`
            // does not check its index.
            if (words.size() != count + 2 && !(fingered && words.size() == count + 3))
                throw fail(std::string("expected '") + usage + "'");
        };
        auto finger = [&](size_t index) {
            if (words.size() <= index) return 0;
            double v = 0;
            // The range test comes first because converting a double that does not fit an int is
            // undefined. "2.0" passes as 2, "1.5" is refused.
            if (!ParseNumber(words[index], v) || v < 0 || v > 1000 || v != static_cast<double>(static_cast<int>(v)))
                throw fail("finger is not a number from 0 to 1000: " + Shown(words[index]));
            return static_cast<int>(v);
        };
        auto coordinate = [&](size_t index, const char* axis) {
            double v = 0;
            if (!ParseNumber(words[index], v))
                throw fail(std::string(axis) + " is not a number: " + Shown(words[index]));
            return static_cast<float>(v);
        };

        ScriptedEvent e;
        e.line = lineNumber;
        if (!ParseNumber(words[0], e.time) || e.time < 0)
            throw fail("time is not a number of seconds: " + Shown(words[0]));
        // Equal times pass, so several events can fall at the same moment, kept in file order.
        if (e.time < lastTime) throw fail("time " + Shown(words[0]) + " is earlier than the line before");
        lastTime = e.time;
        if (words.size() < 2) throw fail("missing event after the time (down, move, up or key)");
        const std::string_view kind = words[1];
        if (kind == "down" || kind == "move") {
            arguments(2, kind == "down" ? "<time> down X Y [finger]" : "<time> move X Y [finger]", true);
            e.event.kind = kind == "down" ? InputEvent::Kind::Down : InputEvent::Kind::Move;
            e.event.position = Vector2(coordinate(2, "X"), coordinate(3, "Y"));
            e.event.fingerId = finger(4);
        } else if (kind == "up") {
            arguments(0, "<time> up [finger]", true);
            e.event.kind = InputEvent::Kind::Up;
            e.event.fingerId = finger(2);
        } else if (kind == "key") {
            arguments(1, "<time> key K", false);
            e.event.kind = InputEvent::Kind::Key;
            e.event.key = std::string(words[2]);
        } else {
            throw fail("unknown event " + Shown(kind) + " (down, move, up or key)");
        }
        script.events_.push_back(std::move(e));
    }
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    // Non-blocking: opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw InputScriptError(name + ": cannot read the input script (" + std::strerror(errno) + ")");
    // Closes the descriptor on every way out, including the throws below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Asks about the open descriptor, not the path, so the checks apply to the very file that is
    // read, even if the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw InputScriptError(name + ": cannot read the input script (" + std::strerror(errno) + ")");
    if (S_ISDIR(st.st_mode)) throw InputScriptError(name + ": is a folder, not an input script");
    if (!S_ISREG(st.st_mode))
        throw InputScriptError(name + ": is not a regular file (a FIFO or a device); an input script is a file");
    const std::string tooLarge = name + ": is larger than " + std::to_string(kMaxFileBytes) + " bytes, too large for an input script";
    if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) throw InputScriptError(tooLarge);
    // The limit holds for what is read too: the file may grow while it is read.
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    char piece[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        // A signal interrupted the read before any data arrived; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw InputScriptError(name + ": cannot read the input script (" + std::strerror(errno) + ")");
        if (n == 0) break;
        // Tested before appending, so the text never exceeds the limit; exactly kMaxFileBytes is
        // accepted.
        if (text.size() + static_cast<size_t>(n) > kMaxFileBytes) throw InputScriptError(tooLarge);
        text.append(piece, static_cast<size_t>(n));
    }
    return Parse(text, name);
}

}  // namespace bassline
