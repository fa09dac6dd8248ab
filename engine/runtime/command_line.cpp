/*
 * Turns the program's arguments into a CommandLine in one pass from left to right. Flags set a
 * bool, while the other options take the next argument and step over it. Numbers, sizes, scene
 * names and the graphics level are checked before they are stored; file paths are kept as given.
 * The first bad argument ends the parse with an exception, so a caller gets no half-filled result.
 */
#include "engine/runtime/command_line.h"

#include <stdexcept>
#include <string_view>

#include "engine/content/content.h"
#include "engine/core/plain_number.h"

namespace bassline {

const char* CommandLineUsage() {
    return "usage: bassline [--headless] [--seconds S] [--seed N] [--script FILE] [--dump-state FILE]\n"
           "                [--screenshot FILE] [--content DIR] [--window-size WxH] [--scene NAME]\n"
           "                [--debug-overlay] [--record-audio FILE.wav] [--graphics low|high]\n"
           "                [--report FILE.html] [--autoplay] [--fullscreen]\n"
           "                [--record-session FILE] [--replay FILE]\n";
}

// Each element must be an option or an option's value, so the program's own name has to be left
// out, or it is refused as unknown. An option given twice keeps the later value.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so one option must call it only once; branches that need the
        // text again keep it in v. `a` still names the option after the step, as the messages
        // need.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--seconds") {
            const std::string& v = value();
            double s = -1;
            if (!ParsePlainDecimal(v, s) || s < 0) throw std::invalid_argument("--seconds: not a number of seconds: " + v);
            // Frames are counted in 64 bits; this keeps their count far inside them.
            // (Compared as the float it is kept in: "1e12" is the float nearest 1e12.)
            if (s > 2.0 * static_cast<double>(CommandLine::kMaxSeconds) || static_cast<float>(s) > CommandLine::kMaxSeconds)
                throw std::invalid_argument("--seconds: at most 1e12 seconds, got " + v);
            // The test in double comes before either cast, because converting a double beyond
            // float's range is undefined: 1e300 is refused without becoming a float.
            cl.seconds = static_cast<float>(s);
        } else if (a == "--seed") {
            const std::string& v = value();
            uint64_t n = 0;
            if (!ParsePlainUnsigned(v, 0xffffffffu, n)) throw std::invalid_argument("--seed: not a seed: " + v);
            cl.seed = static_cast<uint32_t>(n);
        } else if (a == "--script") {
            cl.script = value();
        } else if (a == "--dump-state") {
            cl.dumpState = value();
        } else if (a == "--screenshot") {
            cl.screenshot = value();
        } else if (a == "--report") {
            cl.report = value();
        } else if (a == "--record-audio") {
            cl.recordAudio = value();
        } else if (a == "--window-size") {
            const std::string& v = value();
            // Splits at the first x: "540x960" gives x = 3, then "540" and "960". Each side must
            // lie in 64 to 8192.
            const size_t x = v.find('x');
            uint64_t w = 0, h = 0;
            if (x == std::string::npos || !ParsePlainUnsigned(std::string_view(v).substr(0, x), 8192, w) ||
                !ParsePlainUnsigned(std::string_view(v).substr(x + 1), 8192, h) || w < 64 || h < 64)
                throw std::invalid_argument("--window-size: expected WIDTHxHEIGHT, got " + v);
            cl.windowWidth = static_cast<int>(w);
            cl.windowHeight = static_cast<int>(h);
            // The size fields already hold 540 x 960, so their values alone cannot show whether a
            // size was asked for.
            cl.windowSizeGiven = true;
        } else if (a == "--content") {
            cl.contentDir = value();
        } else if (a == "--scene") {
            // A name, not a path: it stays inside the content folder's scenes/.
            const std::string& v = value();
            if (!Content::IsSceneName(v)) throw std::invalid_argument("--scene: expected a scene name (letters, digits, _ and -), got " + v);
            cl.scene = v;
        } else if (a == "--graphics") {
            const std::string& v = value();
            if (v == "low") cl.graphics = RenderQuality::Low;
            else if (v == "high") cl.graphics = RenderQuality::High;
            else throw std::invalid_argument("--graphics: expected low or high, got " + v);
        } else if (a == "--debug-overlay") {
            cl.debugOverlay = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--fullscreen") {
            cl.fullScreen = true;
        } else if (a == "--record-session") {
            cl.recordSession = value();
        } else if (a == "--replay") {
            cl.replay = value();
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line still throws.
            cl.help = true;
        } else {
            throw std::invalid_argument("unknown option " + a);
        }
    }
    return cl;
}

}  // namespace bassline
