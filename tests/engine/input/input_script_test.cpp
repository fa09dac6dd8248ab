/*
 * Checks that scripted input reaches game code just as live events do, and that bad scripts are
 * reported precisely. A behaviour logs a text snapshot of the input in each Update, so a run
 * becomes a list of strings with one entry per frame. The first test makes two such lists, one
 * from a parsed script and one from injected pointer events, and expects them to be equal. The
 * other tests feed bad scripts to the parser directly and then to the whole game runner, and
 * compare the error text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_script_player.h"
#include "engine/runtime/command_line.h"
#include "engine/runtime/game_runner.h"
#include "support/injected_pointer.h"
#include "support/scratch_dir.h"
#include "support/test_engine.h"

namespace bassline::test {
namespace {

// What game code can read of the input in one frame.
std::string Snapshot() {
    std::ostringstream s;
    const Vector2 p = Input::mousePosition();
    // The three button flags come first with no separator, so the tests can read them with
    // substr(0, 3): "110" is pressed in this frame and held, "001" is released.
    s << Input::GetMouseButtonDown(0) << Input::GetMouseButton(0) << Input::GetMouseButtonUp(0) << " " << p.x << ","
      << p.y << " touches " << Input::touchCount();
    // Touch 0 is read only when there is one, so frames without touches have no phase in their
    // text.
    if (Input::touchCount() > 0) s << " phase " << static_cast<int>(Input::GetTouch(0).phase);
    s << " axis " << Input::GetAxis("Mouse X") << " r " << Input::GetKeyDown("r");
    return s.str();
}

// Records the input state as behaviours see it in Update.
class InputWatcher : public Behaviour {
public:
    // Must be set before the first Step, because Update writes through it unchecked.
    std::vector<std::string>* frames = nullptr;
    void Update() override { frames->push_back(Snapshot()); }
};

// Runs beforeFrame ahead of each Step, so what it injects for frame n can show up in frame n's
// snapshot. Frames count from 1 and the result from 0: frame 6 is at index 5. The watcher keeps a
// pointer to the local vector, so the engine must not be stepped once this returns.
std::vector<std::string> Watch(TestEngine& engine, int frames, const std::function<void(int frame)>& beforeFrame) {
    std::vector<std::string> seen;
    GameObject::Create("Watcher")->AddComponent<InputWatcher>()->frames = &seen;
    for (int frame = 1; frame <= frames; ++frame) {
        beforeFrame(frame);
        engine.Step();
    }
    return seen;
}

TEST(InputScript, PlaysTheSameInputAsInjectedEventsFrameByFrame) {
    // At 1/60 s per frame, time t is first reached in frame ceil(t * 60), and frame 1 for 0.
    const std::string script =
        "# press, drag across, release, then a key\n"
        "0.0   down 100 200\n"
        "\n"
        "0.05  move 150 200   # frame 3\n"
        "0.1   move 300 400\n"
        "0.1   move 310 420   # the same frame: the last position wins\n"
        "0.2   up\n"
        "0.25  down 900 1800\n"
        "0.25  up             # released in the frame it went down: the up shows next frame\n"
        "0.3   key r\n";
    // Each run has its own block, so the first engine is destroyed before the second is built.
    std::vector<std::string> scripted, injected;
    {
        TestEngine engine;
        Screen::SetSize(540, 960);  // half the reference size: script positions are halved
        engine->AddSystem<InputScriptPlayer>(InputScript::Parse(script, "press.txt"));
        scripted = Watch(engine, 24, [](int) {});
    }
    {
        TestEngine engine;
        Screen::SetSize(540, 960);
        InjectedPointer pointer;
        // Keyed by frame, with positions already in screen pixels: the script's 0.25 s is frame
        // 0.25 * 60 = 15, and its 900 1800 becomes 450, 900.
        const std::map<int, std::function<void()>> plan = {
            {1, [&] { pointer.Down({50, 100}); }},
            {3, [&] { pointer.Move({75, 100}); }},
            {6, [&] { pointer.Move({150, 200}); pointer.Move({155, 210}); }},
            {12, [&] { pointer.Up(); }},
            {15, [&] { pointer.Down({450, 900}); pointer.Up(); }},
            {18, [&] { pointer.Key("r"); }},
        };
        // The last event falls in frame 18, so 24 frames also compare the idle ones after it.
        injected = Watch(engine, 24, [&](int frame) {
            if (auto it = plan.find(frame); it != plan.end()) it->second();
        });
    }
    // Stops the test on a wrong size, since the checks below index up to 17.
    ASSERT_EQ(scripted.size(), 24u);
    EXPECT_EQ(scripted, injected);
    // Spot checks that the comparison compares something.
    EXPECT_EQ(scripted[0].substr(0, 3), "110");
    EXPECT_NE(scripted[5].find("155,210"), std::string::npos);
    EXPECT_EQ(scripted[11].substr(0, 3), "001");
    // Index 15 is frame 16, one after the press and release that share frame 15.
    EXPECT_EQ(scripted[15].substr(0, 3), "001");
    EXPECT_NE(scripted[17].find("r 1"), std::string::npos);
}

TEST(InputScript, MalformedLinesNameTheLineAndTheProblem) {
    struct Case {
        const char* text;
        // The start of the expected error text, not necessarily all of it.
        const char* message;
    };
    const Case cases[] = {
        {"0 down 1 2\n0.1 jump 3 4\n", "bad.txt:2: unknown event 'jump'"},
        {"# header\n\n0.5 down 100\n", "bad.txt:3: expected '<time> down X Y [finger]'"},
        {"0.5 down 1 2 3 4\n", "bad.txt:1: expected '<time> down X Y [finger]'"},
        {"0.5 down 1 2 -1\n", "bad.txt:1: finger is not a number from 0 to 1000: '-1'"},
        {"0.5 key a 1\n", "bad.txt:1: expected '<time> key K'"},
        // What is wrong is shown short and printable, whatever the file holds.
        {"0.5 move 1 \x01\xff\n", "bad.txt:1: Y is not a number: '\\x01\\xff'"},
        {"0.5 move 1 2222222222222222222222222222222222222222222x\n",
         "bad.txt:1: Y is not a number: '22222222222222222222222222222222'..."},
        {"0.5 move 100 2x\n", "bad.txt:1: Y is not a number: '2x'"},
        {"0.5 up now\n", "bad.txt:1: finger is not a number from 0 to 1000: 'now'"},
        {"0.5 up 1 2\n", "bad.txt:1: expected '<time> up [finger]'"},
        {"0.5 key\n", "bad.txt:1: expected '<time> key K'"},
        {"soon down 1 2\n", "bad.txt:1: time is not a number of seconds: 'soon'"},
        {"-1 down 1 2\n", "bad.txt:1: time is not a number of seconds: '-1'"},
        {"1.0 down 1 2\n0.5 up\n", "bad.txt:2: time '0.5' is earlier than the line before"},
        {"1.0\n", "bad.txt:1: missing event"},
        {"1.0 down nan 2\n", "bad.txt:1: X is not a number: 'nan'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            InputScript::Parse(c.text, "bad.txt");
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            // rfind from position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(InputScript, TheRunnerRefusesABadScriptWithItsLineNumber) {
    ScratchDir dir;
    const auto script = dir / "taps.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // RunGame reads it.
    std::ofstream(script) << "0.0 down 10 10\n0.1 tap 10 10\n";
    CommandLine cl;
    cl.headless = true;
    cl.seconds = 0.5f;
    cl.script = script.string();
    cl.contentDir = FixtureContent("ui").string();
    testing::internal::CaptureStderr();
    const int status = RunGame(cl, [](Engine&) {});
    // Ends the capture begun above, which must happen before the next one can start.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(status, 0);
    EXPECT_NE(err.find("taps.txt:2: unknown event 'tap'"), std::string::npos) << err;

    // This file is never created; the other settings stay as they were, so only the script path
    // differs from the first run.
    cl.script = (dir / "missing.txt").string();
    testing::internal::CaptureStderr();
    EXPECT_NE(RunGame(cl, [](Engine&) {}), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.txt"), std::string::npos);
}

}  // namespace
}  // namespace bassline::test
