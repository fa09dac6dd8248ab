#include "engine/runtime/session_recording.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/platform/file_io.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/stop_signals.h"

namespace bassline {
namespace {

#if defined(__aarch64__)
constexpr const char* kProcessor = "aarch64";
#elif defined(__x86_64__)
constexpr const char* kProcessor = "x86_64";
#else
constexpr const char* kProcessor = "other";
#endif

const char* KindWord(InputEvent::Kind kind) {
    switch (kind) {
        case InputEvent::Kind::Down: return "down";
        case InputEvent::Kind::Move: return "move";
        case InputEvent::Kind::Up: return "up";
        case InputEvent::Kind::Key: return "key";
    }
    return "move";
}

[[noreturn]] void Fail(const std::filesystem::path& file, int line, const std::string& what) {
    throw SessionError(file.string() + ":" + std::to_string(line) + ": " + what);
}

// A number of the line, read whole (std::strtof/strtod: they round as the writer's %.9g/%.17g expect).
template <class T>
T Number(const std::filesystem::path& file, int line, std::istringstream& in, const char* what) {
    std::string word;
    if (!(in >> word)) Fail(file, line, std::string("missing ") + what);
    errno = 0;
    char* end = nullptr;
    const T value = std::is_same_v<T, float> ? static_cast<T>(std::strtof(word.c_str(), &end))
                                             : static_cast<T>(std::strtod(word.c_str(), &end));
    if (end == word.c_str() || *end != '\0' || errno == ERANGE) Fail(file, line, std::string("bad ") + what + " '" + word + "'");
    return value;
}

}  // namespace

std::string SessionBuild() { return std::string(BASSLINE_VERSION) + " " + kProcessor; }

Session Session::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in || std::filesystem::is_directory(file)) throw SessionError(file.string() + ": cannot read the session");
    Session session;
    std::string text;
    int line = 0;
    bool sawSeed = false;
    while (std::getline(in, text)) {
        ++line;
        std::istringstream words(text);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        if (first == "seed") {
            const double seed = Number<double>(file, line, words, "seed");
            if (!(seed >= 0 && seed <= 4294967295.0) || seed != static_cast<double>(static_cast<uint32_t>(seed)))
                Fail(file, line, "the seed is a whole number from 0 to 4294967295");
            session.seed = static_cast<uint32_t>(seed);
            sawSeed = true;
            continue;
        }
        if (first == "build") {
            std::getline(words >> std::ws, session.build);
            continue;
        }
        std::string kind;
        if (!(words >> kind)) Fail(file, line, "an entry needs a time and a word");
        SessionEntry entry;
        if (kind == "step") {
            entry.kind = SessionEntry::Kind::Step;
            entry.seconds = Number<float>(file, line, words, "time step");
            if (!(entry.seconds >= 0 && entry.seconds <= 1)) Fail(file, line, "a time step is 0 to 1 s");
        } else if (kind == "hidden") {
            entry.kind = SessionEntry::Kind::Hidden;
            entry.hiddenSeconds = Number<double>(file, line, words, "seconds");
            if (!(entry.hiddenSeconds >= 0)) Fail(file, line, "seconds out of sight are 0 or more");
        } else if (kind == "screen") {
            entry.kind = SessionEntry::Kind::Screen;
            const double w = Number<double>(file, line, words, "width"), h = Number<double>(file, line, words, "height");
            if (!(w >= 1 && w <= 16384 && h >= 1 && h <= 16384)) Fail(file, line, "a screen is 1 to 16384 pixels a side");
            entry.width = static_cast<int>(w);
            entry.height = static_cast<int>(h);
        } else if (kind == "key") {
            entry.kind = SessionEntry::Kind::Input;
            entry.event.kind = InputEvent::Kind::Key;
            std::getline(words >> std::ws, entry.event.key);  // the rest of the line: "Left Shift"
            if (entry.event.key.empty()) Fail(file, line, "a key needs its name");
        } else if (kind == "down" || kind == "move" || kind == "up") {
            entry.kind = SessionEntry::Kind::Input;
            entry.event.kind = kind == "down" ? InputEvent::Kind::Down : kind == "up" ? InputEvent::Kind::Up : InputEvent::Kind::Move;
            const float x = Number<float>(file, line, words, "x"), y = Number<float>(file, line, words, "y");
            const double finger = Number<double>(file, line, words, "finger");
            if (!(finger >= 0 && finger <= 64) || finger != static_cast<double>(static_cast<int>(finger)))
                Fail(file, line, "a finger is 0 to 64");
            entry.event.position = {x, y};
            entry.event.fingerId = static_cast<int>(finger);
        } else {
            Fail(file, line, "unknown entry '" + kind.substr(0, 32) + "'");
        }
        std::string extra;
        if (words >> extra) Fail(file, line, "unexpected '" + extra.substr(0, 32) + "'");
        session.entries.push_back(entry);
    }
    if (!sawSeed) throw SessionError(file.string() + ": no seed line: not a session");
    return session;
}

// Unlike the run's other outputs the session is not put in place at the end: it is written as
// the frames go, each one flushed, so a run that crashes or is killed leaves every frame up to
// that moment (the run a fault report needs). A link leads to its file; a FIFO or a device is
// written in place.
SessionRecorder::SessionRecorder(const std::filesystem::path& file, uint32_t seed) : path_(file) {
    const OutputTarget target = ResolveOutput(file);
    std::string why;
    if (target.direct) {
        const int fd = OpenDirectOutput(target.path, &why);
        file_ = fd < 0 ? nullptr : ::fdopen(fd, "w");
        if (fd >= 0 && !file_) ::close(fd);
    } else {
        file_ = std::fopen(target.path.c_str(), "w");
    }
    if (!file_) throw SessionError(file.string() + ": cannot write the session: " + (why.empty() ? std::strerror(errno) : why));
    std::fprintf(file_, "# bassline session\nseed %u\nbuild %s\n", seed, SessionBuild().c_str());
}

SessionRecorder::~SessionRecorder() {
    if (file_) std::fclose(file_);
}

void SessionRecorder::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input || !file_) return;
    const double time = Time::unscaledTime();
    if (Screen::width() != width_ || Screen::height() != height_) {
        width_ = Screen::width();
        height_ = Screen::height();
        std::fprintf(file_, "%.9g screen %d %d\n", time, width_, height_);
    }
    for (const InputEvent& e : Input::Queued()) {
        if (e.kind == InputEvent::Kind::Key)
            std::fprintf(file_, "%.9g key %s\n", time, e.key.c_str());
        else
            std::fprintf(file_, "%.9g %s %.9g %.9g %d\n", time, KindWord(e.kind), static_cast<double>(e.position.x),
                         static_cast<double>(e.position.y), e.fingerId);
    }
    std::fprintf(file_, "%.9g step %.9g\n", time, static_cast<double>(Time::unscaledDeltaTime()));
    if (std::fflush(file_) != 0) failed_ = true;
}

void SessionRecorder::NoteHidden(double seconds) {
    if (file_) std::fprintf(file_, "%.9g hidden %.17g\n", Time::unscaledTime(), seconds);
}

bool SessionRecorder::Finish() {
    if (!file_) return !failed_;
    const bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0 && !failed_;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    failed_ = !(ok && closed);
    return !failed_;
}

bool ReplaySession(Engine& engine, const Session& session) {
    for (const SessionEntry& entry : session.entries) {
        if (engine.quitRequested() || StopSignals::Received()) return false;
        switch (entry.kind) {
            case SessionEntry::Kind::Screen: Screen::SetSize(entry.width, entry.height); break;
            case SessionEntry::Kind::Input: Input::Queue(entry.event); break;
            case SessionEntry::Kind::Step: engine.Step(entry.seconds); break;
            case SessionEntry::Kind::Hidden:
                engine.Hide();
                engine.Show(entry.hiddenSeconds);
                break;
        }
    }
    return true;
}

}  // namespace bassline
