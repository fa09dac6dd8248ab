#pragma once
// A session played in the window, as `--record-session FILE` writes it and `--replay FILE`
// plays it headless to the same state. Text, one entry a line, `<time> <entry> <args>` as in an
// input script, `time` the unscaled game time of the frame (for reading; the replay goes by
// order):
//   # bassline session
//   seed 7                         the run's seed
//   build 1.6 x86_64               the game's version and the processor it ran on
//   0 screen 540 960               the screen's size in pixels, from this frame on
//   0.5 down 270.5 300.25 1        input taken in this frame: pixels of that screen from the
//   0.5 move 280 300.25 1          bottom-left corner, and the finger (0 is the mouse's)
//   0.6 up 280 300.25 1
//   0.7 key Left Shift             a key, by its name (the rest of the line)
//   0.7 step 0.016666668           the frame's time step: the frame ends here
//   0.7 hidden 125.5               out of sight before the next frame, that many seconds
// Numbers are written so that they read back to the same float.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine_core.h"
#include "engine/input/input.h"

namespace bassline {

class Engine;

// A session that cannot be read: the message names the file and the line.
class SessionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The build a session names: the game's version and the processor.
std::string SessionBuild();

struct SessionEntry {
    enum class Kind { Screen, Input, Step, Hidden };
    Kind kind = Kind::Step;
    InputEvent event{InputEvent::Kind::Move, {0, 0}, {}, 0};  // Input
    int width = 0, height = 0;                  // Screen
    float seconds = 0;                          // Step: the time step; Hidden: how long (double precision below)
    double hiddenSeconds = 0;
};

struct Session {
    uint32_t seed = 0;
    std::string build;
    std::vector<SessionEntry> entries;

    static Session Load(const std::filesystem::path& file);
};

// Writes the session as the window plays it: each frame's input as the frame takes it (the
// window's, a script's, the autoplay's) and its step. Added after every other input source.
class SessionRecorder : public EngineSystem {
public:
    // Opens the file and writes the header; throws SessionError when it cannot.
    SessionRecorder(const std::filesystem::path& file, uint32_t seed);
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    void OnPhase(FramePhase phase) override;
    // The game was out of sight for `seconds` before the coming frame.
    void NoteHidden(double seconds);
    // Flushes and closes; false when something could not be written.
    bool Finish();

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    int width_ = 0, height_ = 0;
    bool failed_ = false;
};

// Plays the session into the engine: its screen sizes, its input before each frame and each
// frame with its own step; an absence hides and shows the game. False when the game asked to
// quit before the end.
bool ReplaySession(Engine& engine, const Session& session);

}  // namespace bassline
