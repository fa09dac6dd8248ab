// bassline-icon: the launcher icon, a render of the first club seen from above its dance floor,
// without the heads-up display or the labels. Drawn off-screen (no window needed).
//   bassline-icon OUT.png [SIZE] [--content DIR]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/content/content_error.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/platform/gl_context.h"
#include "engine/render/camera.h"
#include "engine/render/frame/renderer.h"
#include "engine/render/render_quality.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_modules.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "game/player/camera_follow.h"
#include "game/register_game.h"

namespace {

// Above the player at the door, looking at the first table and its customer.
const bassline::Vector3 kEye(-1.0f, 5.0f, -13.0f);
const bassline::Vector3 kLookAt(-5.5f, 0.8f, -5.0f);

constexpr const char* kUsage = "usage: bassline-icon OUT.png [SIZE] [--content DIR]\n";

int Usage(const char* problem) {
    std::fprintf(stderr, "bassline-icon: %s\n%s", problem, kUsage);
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace bassline;
    std::vector<std::string> args(argv + 1, argv + argc);
    EngineConfig config;
    std::string out;
    int size = 256;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--content") {
            if (i + 1 == args.size()) return Usage("--content needs a folder");
            config.contentDir = args[++i];
        } else if (out.empty()) {
            out = args[i];
        } else {
            size = std::atoi(args[i].c_str());
            if (size < 16 || size > 4096) return Usage("SIZE is 16 to 4096 pixels");
        }
    }
    if (out.empty()) return Usage("no output file given");

    std::string why;
    const std::unique_ptr<GlContext> context = GlContext::CreateOffscreen(&why);
    if (!context) {
        std::fprintf(stderr, "bassline-icon: no off-screen GL context here: %s\n", why.c_str());
        return 1;
    }
    config.headless = true;
    // The icon's run keeps nothing: its data folder is a throw-away one under the temporary folder.
    config.dataDir = std::filesystem::temp_directory_path() / ("bassline-icon-" + std::to_string(::getpid()));
    int status = 0;
    try {
        Engine engine(config);
        Screen::SetSize(size, size);
        AddEngineModules(engine);
        RegisterGame(engine);
        Renderer& renderer = AddRenderer(engine, *context);
        renderer.SetQuality(RenderQuality::High);
        engine.scenes().LoadFileNow("scenes/club.json");
        engine.StepSeconds(4);  // the first customers come in
        for (CameraFollow* follow : Scene::FindObjectsOfType<CameraFollow>()) follow->SetEnabled(false);
        for (Canvas* canvas : Scene::FindObjectsOfType<Canvas>()) canvas->SetEnabled(false);  // labels too
        if (Camera* camera = Camera::main()) {
            camera->transform()->SetPosition(kEye);
            camera->transform()->SetRotation(LookRotation(kLookAt - kEye));
            camera->fieldOfView = 50;
        }
        engine.Step();
        if (!renderer.SaveScreenshot(out, &why)) {
            std::fprintf(stderr, "bassline-icon: could not write %s: %s\n", out.c_str(), why.c_str());
            status = 1;
        }
    } catch (const ContentError& e) {
        std::fprintf(stderr, "bassline-icon: %s\n", e.what());
        status = 2;
    }
    std::error_code ignored;
    std::filesystem::remove_all(config.dataDir, ignored);
    return status;
}
