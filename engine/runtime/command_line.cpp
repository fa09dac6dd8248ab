#include "engine/runtime/command_line.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/content/content.h"

namespace bassline {

const char* CommandLineUsage() {
    return "usage: bassline [--headless] [--seconds S] [--seed N] [--script FILE] [--dump-state FILE]\n"
           "                [--screenshot FILE] [--content DIR] [--window-size WxH] [--scene NAME]\n"
           "                [--debug-overlay] [--record-audio FILE.wav] [--graphics low|high]\n"
           "                [--report FILE.html] [--autoplay] [--fullscreen]\n"
           "                [--record-session FILE] [--replay FILE]\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--seconds") {
            const std::string& v = value();
            size_t used = 0;
            float s = -1;
            try {
                s = std::stof(v, &used);
            } catch (const std::exception&) {
            }
            if (used != v.size() || !std::isfinite(s) || s < 0) throw std::invalid_argument("--seconds: not a number of seconds: " + v);
            // Frames are counted in 64 bits; this keeps their count far inside them.
            if (s > CommandLine::kMaxSeconds) throw std::invalid_argument("--seconds: at most 1e12 seconds, got " + v);
            cl.seconds = s;
        } else if (a == "--seed") {
            const std::string& v = value();
            size_t used = 0;
            unsigned long n = 0;
            try {
                n = std::stoul(v, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != v.size() || n > 0xffffffffUL) throw std::invalid_argument("--seed: not a seed: " + v);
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
            int w = 0, h = 0;
            char extra = 0;
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192)
                throw std::invalid_argument("--window-size: expected WIDTHxHEIGHT, got " + v);
            cl.windowWidth = w;
            cl.windowHeight = h;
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
            cl.help = true;
        } else {
            throw std::invalid_argument("unknown option " + a);
        }
    }
    return cl;
}

}  // namespace bassline
