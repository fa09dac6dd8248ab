// The club drawn off-screen: a GL context, a test engine drawing into it, and pixels read back
// at screen or world points. Render tests derive from it and step the club as far as they need.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/frame/renderer.h"
#include "engine/render/camera.h"
#include "engine/platform/gl_context.h"
#include "support/test_engine.h"

namespace bassline::test {

struct Rgb {
    int r, g, b;
};

class OffscreenClub : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        context = GlContext::CreateOffscreen(&why);
        ASSERT_NE(context, nullptr) << "no off-screen GL context: " << why;
        engine = std::make_unique<TestEngine>();
        renderer = &AddRenderer(engine->engine(), *context);
        engine->LoadFile("scenes/club.json");
    }
    void TearDown() override { engine.reset(); }  // before the context it draws into

    // A pixel of the last frame, from the bottom-left corner as the camera projects.
    Rgb PixelAt(Vector2 screen) {
        int w = 0, h = 0;
        const std::vector<uint8_t> pixels = renderer->ReadPixels(&w, &h);
        const int x = static_cast<int>(screen.x), y = h - 1 - static_cast<int>(screen.y);
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    Rgb PixelOf(const Vector3& world) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return PixelAt({s.x, s.y});
    }

    std::unique_ptr<GlContext> context;
    std::unique_ptr<TestEngine> engine;
    Renderer* renderer = nullptr;
};

}  // namespace bassline::test
