#pragma once
// A recorded input session: one event per line, `<time> <event> <args>`:
//   0.5 down 540 300     press at (540, 300)
//   0.6 move 600 300     move the pointer (pressed or not)
//   1.0 up               release where the pointer is
//   2.0 key r            a key press
//   2.1 down 100 200 1   a last number names the finger (0, the default, is the mouse's)
//   2.2 up 1
// Times are seconds of unscaled game time, in order. Positions are pixels of the 1080 x 1920
// reference screen with the origin at the bottom-left corner; they are scaled to the actual
// screen when played. '#' starts a comment; blank lines are allowed.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace bassline {

// A script that cannot be read; the message names the file, the line and what is wrong.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptedEvent {
    double time = 0;
    InputEvent event;  // Up carries no position of its own; the player supplies its finger's
    int line = 0;
};

class InputScript {
public:
    // A script is a regular file of at most this many bytes (millions of events).
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;

    static InputScript Parse(std::string_view text, const std::string& fileName);
    // Reads a script file without ever waiting on it: a folder, a FIFO, a device (`/dev/zero`)
    // or a file over kMaxFileBytes is refused with InputScriptError, as a bad line is.
    static InputScript Load(const std::filesystem::path& file);

    const std::vector<ScriptedEvent>& events() const { return events_; }

private:
    std::vector<ScriptedEvent> events_;
};

}  // namespace bassline
