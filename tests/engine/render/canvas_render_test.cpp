// Screen canvases drawn off-screen: shapes, tinted images and rich text show where laid out.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/frame/renderer.h"
#include "engine/platform/gl_context.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/test_engine.h"

namespace bassline {
namespace {

// Gives each test an off-screen GL context, an engine with a renderer on it and one root canvas. A
// test adds elements, calls Step() to draw a frame and then counts pixels of that frame; a change
// made after Step() shows only after the next one.
class CanvasRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        context = GlContext::CreateOffscreen(&why);
        // A fatal failure here skips the test body, so tests can use the pointers unchecked.
        ASSERT_NE(context, nullptr) << "no off-screen GL context: " << why;
        engine = std::make_unique<test::TestEngine>(test::EngineOnly());
        renderer = &AddRenderer(engine->engine(), *context);
        canvas = RectTransform::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // The engine goes while the GL context its renderer draws with still exists.
    void TearDown() override { engine.reset(); }

    // An element of `size` centred `offset` pixels from the screen centre.
    GameObject* Element(const char* name, Vector2 offset, Vector2 size) {
        GameObject* o = RectTransform::CreateObject(name, canvas->transform());
        // CreateObject gives the object a RectTransform, which makes this cast valid.
        auto* rect = static_cast<RectTransform*>(o->transform());
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(offset);
        return o;
    }
    // Pixels of the last frame within a screen rectangle (origin bottom-left) matching `test`.
    template <class F>
    int Count(int x0, int y0, int x1, int y1, F test) {
        int w = 0, h = 0;
        const auto px = renderer->ReadPixels(&w, &h);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Rows arrive top first, four bytes a pixel, while y counts up from the bottom:
                // with h = 1000, y = 0 reads row 999.
                const size_t i = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
                n += test(px[i], px[i + 1], px[i + 2]) ? 1 : 0;
            }
        return n;
    }

    std::unique_ptr<GlContext> context;
    std::unique_ptr<test::TestEngine> engine;
    // This and the canvas are borrowed from the engine and must not be used once it is reset.
    Renderer* renderer = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(CanvasRender, ShapesFillTheirRectangles) {
    const int cx = Screen::width() / 2, cy = Screen::height() / 2;
    auto* square = Element("Square", {-300, 0}, {200, 200})->AddComponent<Image>();
    square->color = Color(1, 0, 0, 1);
    auto* circle = Element("Circle", {300, 0}, {200, 200})->AddComponent<Image>();
    circle->color = Color(0, 0, 1, 1);
    circle->shape = ImageShape::Circle;
    engine->Step();
    auto red = [](int r, int g, int b) { return r > 200 && g < 40 && b < 40; };
    auto blue = [](int r, int g, int b) { return b > 200 && r < 40 && g < 40; };
    // The square spans cx - 400 to cx - 200; 10 pixels are left off at each side, so all 180 * 180
    // must be red.
    EXPECT_EQ(Count(cx - 390, cy - 90, cx - 210, cy + 90, red), 180 * 180) << "the square is solid";
    EXPECT_EQ(Count(cx - 200, cy - 90, cx - 100, cy + 90, red), 0) << "and ends at its edge";
    // A circle of diameter 200 covers about pi/4 of its square, and never the corners.
    const int inCircle = Count(cx + 200, cy - 100, cx + 400, cy + 100, blue);
    // 100 * 100 * pi is 31416; the slack covers rim pixels too blended to pass as blue.
    EXPECT_NEAR(inCircle, 31416, 1200);
    // The inner corner of this 20 x 20 patch is 80 pixels from the centre both ways, so 113 away
    // and outside the radius of 100.
    EXPECT_EQ(Count(cx + 200, cy - 100, cx + 220, cy - 80, blue), 0);
}

TEST_F(CanvasRender, RichTextIsDrawnInItsColoursAndStyles) {
    const int cx = Screen::width() / 2, cy = Screen::height() / 2;
    auto* text = Element("Label", {0, 0}, {900, 200})->AddComponent<Text>();
    text->text = "<color=#00ff00>MONEY</color> <b>100</b>";
    text->fontSize = 120;
    // Centred, so the middle of the label lies near cx and its halves can be compared.
    text->alignment = TextAlignment::MiddleCenter;
    text->color = Color(1, 1, 1, 1);
    engine->Step();
    auto green = [](int r, int g, int b) { return g > 180 && r < 80 && b < 80; };
    auto white = [](int r, int g, int b) { return r > 180 && g > 180 && b > 180; };
    const int greenPixels = Count(cx - 450, cy - 100, cx + 450, cy + 100, green);
    const int whitePixels = Count(cx - 450, cy - 100, cx + 450, cy + 100, white);
    EXPECT_GT(greenPixels, 3000) << "MONEY in green";
    EXPECT_GT(whitePixels, 1500) << "100 in the text's own colour";
    // The green word comes first: more of it on the left half.
    EXPECT_GT(Count(cx - 450, cy - 100, cx, cy + 100, green), greenPixels / 2);

    // Upright strokes alone: with the same letters in both frames, the white area grows with the
    // stroke width.
    text->text = "<b>III</b>";
    engine->Step();
    const int bold = Count(cx - 450, cy - 100, cx + 450, cy + 100, white);
    text->text = "III";
    engine->Step();
    const int regular = Count(cx - 450, cy - 100, cx + 450, cy + 100, white);
    EXPECT_GT(bold, regular * 1.2) << "bold strokes are wider";
}

}  // namespace
}  // namespace bassline
