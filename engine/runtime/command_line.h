#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/render_quality.h"

namespace bassline {

struct CommandLine {
    static constexpr float kMaxSeconds = 1e12f;  // --seconds above this is refused

    bool headless = false;
    std::optional<float> seconds;
    uint32_t seed = 0;
    std::string script;
    std::string dumpState;
    std::string screenshot;
    std::string report;       // the balance report, an HTML page written at quit
    std::string recordAudio;  // a WAV file of everything the mixer played, written at quit
    std::string contentDir;
    std::string scene;          // a scene file's name to start in instead of build index 0
    bool debugOverlay = false;  // the developers' overlay in every level
    bool autoplay = false;      // the game plays itself
    bool fullScreen = false;    // the window fills an upright display (a phone's)
    std::string recordSession;  // in the window: the seed, the build, each frame's step and every touch
    std::string replay;         // plays a recorded session headless
    std::optional<RenderQuality> graphics;  // for this run, over the preference "Graphics"
    int windowWidth = 540;  // window mode: the window's size in points
    int windowHeight = 960;
    bool windowSizeGiven = false;  // headless, --window-size is the screen's size (else 1080 x 1920)
    bool help = false;
};

// Throws std::invalid_argument naming the bad option.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* CommandLineUsage();

}  // namespace bassline
