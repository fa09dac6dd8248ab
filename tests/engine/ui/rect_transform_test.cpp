/*
 * Checks where UI rectangles end up on the screen, by building small canvases in code, changing
 * anchors, pivots, sizes, parents or the screen size, and comparing ScreenRect() in pixels with
 * figures worked out by hand. Each test creates its TestEngine before any object, then a canvas,
 * then the elements below it. Some checks read the rectangle straight after the setters, others
 * call Step() first because they are about the frame's layout pass. At 1080 x 1920 the canvas
 * factor is 1, so canvas units and pixels agree; the scaling tests leave that size to tell the two
 * apart. The last test takes the same route from a scene file.
 */
#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "support/test_engine.h"
#include "ui_fixture.h"

namespace bassline::test {
namespace {

// The tolerance is a thousandth of a pixel per component, enough for float rounding in the anchor
// arithmetic but not for a misplaced pixel.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

struct LayoutCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // screen pixels
};

// A 400 x 200 panel with its bottom-left corner at (100, 300) of a 1080 x 1920 screen canvas.
TEST(RectTransformLayout, AnchorsAndPivotsPlaceTheRectangleInTheParent) {
    // The size is the anchor span plus sizeDelta, and the pivot sits at the same fraction of the
    // anchor span, moved by anchoredPosition. For the top-right case the anchor point is (500,
    // 500), the pivot lands on (490, 480), and taking off 100 x 50 gives (390, 430). For the last
    // case the span is 400 x 0, so the size is 400 x 40; the pivot is at (300, 495) and the bottom
    // edge at 495 - 40 = 455.
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 375, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {110, 320, 100, 50}},
        {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {390, 430, 100, 50}},
        {"centre anchor, pivot bottom-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {300, 400, 100, 50}},
        {"stretched, inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 310, 380, 180}},
        {"stretched, pivot bottom-left, moved", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {-20, -20}, {105, 305, 380, 180}},
        {"stretched across, fixed height at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 40}, {100, 455, 400, 40}},
    };
    TestEngine engine;
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeElement("Panel", canvas->transform(), {100, 300, 400, 200});
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* element = RectTransform::CreateObject("Element", panel->transform());
        RectTransform* rect = RectOf(element);
        rect->SetAnchorMin(c.anchorMin);
        rect->SetAnchorMax(c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rect->ScreenRect(), c.expected);
        // Reading the value back guards against a layout that places the rectangle correctly but
        // alters the anchored position it was given.
        EXPECT_NEAR(rect->anchoredPosition().x, c.anchoredPosition.x, 1e-3f);
        EXPECT_NEAR(rect->anchoredPosition().y, c.anchoredPosition.y, 1e-3f);
    }
}

TEST(RectTransformLayout, ParentResizeKeepsAnchoredPositionsAndStretches) {
    TestEngine engine;
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeElement("Panel", canvas->transform(), {100, 300, 400, 200});
    GameObject* corner = RectTransform::CreateObject("Corner", panel->transform());
    RectOf(corner)->SetAnchorMin({1, 1});
    RectOf(corner)->SetAnchorMax({1, 1});
    RectOf(corner)->SetSizeDelta({20, 20});
    RectOf(corner)->SetAnchoredPosition({-10, -10});
    GameObject* fill = RectTransform::CreateObject("Fill", panel->transform());
    RectOf(fill)->SetAnchorMin({0, 0});
    RectOf(fill)->SetAnchorMax({1, 1});
    RectOf(fill)->SetSizeDelta({0, 0});

    // The panel's pivot is its bottom-left corner, so it grows from (100, 300) and its top-right
    // corner moves to (700, 400). Corner's pivot, left at its default centre, goes to (690, 390),
    // hence the edges at (680, 380). No Step() comes between, so the children must follow at once.
    RectOf(panel)->SetSizeDelta({600, 100});
    ExpectRect(RectOf(corner)->ScreenRect(), {680, 380, 20, 20});
    ExpectRect(RectOf(fill)->ScreenRect(), {100, 300, 600, 100});
}

TEST(RectTransformLayout, MovingTheTransformMovesTheAnchoredPosition) {
    TestEngine engine;
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* element = MakeElement("Knob", canvas->transform(), {100, 100, 50, 50});
    RectOf(element)->SetPosition(Vector3(300, 400, 0));  // screen pixels on a screen canvas
    // The element's anchors and pivot are all at the canvas's bottom-left, so its anchored
    // position equals its pixel position.
    EXPECT_FLOAT_EQ(RectOf(element)->anchoredPosition().x, 300);
    EXPECT_FLOAT_EQ(RectOf(element)->anchoredPosition().y, 400);
    engine.Step();  // the frame's layout pass leaves a moved element where it was put
    EXPECT_FLOAT_EQ(RectOf(element)->position().x, 300);
    EXPECT_FLOAT_EQ(RectOf(element)->position().y, 400);
}

TEST(RectTransformLayout, ReparentingKeepsTheWorldPlacement) {
    TestEngine engine;
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* a = MakeElement("A", canvas->transform(), {0, 0, 500, 500});
    GameObject* b = MakeElement("B", canvas->transform(), {500, 1000, 300, 300});
    GameObject* element = MakeElement("Element", a->transform(), {50, 60, 10, 10});
    element->transform()->SetParent(b->transform());
    engine.Step();
    EXPECT_FLOAT_EQ(element->transform()->position().x, 50);
    EXPECT_FLOAT_EQ(element->transform()->position().y, 60);
    // The element stays at (50, 60) while its anchors now refer to B's corner at (500, 1000): 50 -
    // 500 = -450 and 60 - 1000 = -940.
    EXPECT_FLOAT_EQ(RectOf(element)->anchoredPosition().x, -450);
    EXPECT_FLOAT_EQ(RectOf(element)->anchoredPosition().y, -940);
}

// The canvas scales its reference resolution to the screen: positions below it stay screen
// pixels, so an element keeps its place on the screen in proportion.
TEST(CanvasScaling, ScreenCanvasFollowsTheScreenSize) {
    struct Case {
        int width, height;
        float match;
        float factor;
        bool fitsWidth = false;
    };
    // The factor blends the width and height ratios to 1080 x 1920 geometrically: at 768 x 1024
    // they are 0.7111 and 0.5333, and match 0.5 gives the root of their product, 0.61584.
    // fitsWidth caps the result at the width ratio: 1080 x 2400 would give about 1.118 but is held
    // to 1, while 0.61584 is already below 0.7111 and stays.
    const Case cases[] = {
        {1080, 1920, 0.5f, 1}, {540, 960, 0.5f, 0.5f}, {2160, 3840, 0, 2}, {1080, 2400, 0, 1}, {1080, 2400, 1, 1.25f},
        {1080, 2400, 0.5f, 1, true}, {768, 1024, 0.5f, 0.615840f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        TestEngine engine;
        Screen::SetSize(c.width, c.height);
        Canvas* canvas = MakeCanvas("Canvas");
        canvas->matchWidthOrHeight = c.match;
        canvas->fitsWidth = c.fitsWidth;
        GameObject* centre = RectTransform::CreateObject("Centre", canvas->transform());
        RectOf(centre)->SetSizeDelta({100, 100});
        // MakeCanvas has already laid the canvas out once with its default settings, so a frame
        // has to pass before match and fitsWidth show in the factor.
        engine.Step();
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f);
        const Rect canvasRect = RectOf(canvas->gameObject())->ScreenRect();
        ExpectRect(canvasRect, {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
        const Rect r = RectOf(centre)->ScreenRect();
        EXPECT_NEAR(r.center().x, c.width / 2.0f, 1e-3f);
        EXPECT_NEAR(r.center().y, c.height / 2.0f, 1e-3f);
        EXPECT_NEAR(r.width, 100 * c.factor, 1e-3f);
    }
}

TEST(CanvasScaling, AScreenResizeRelaysTheElementsOutNextFrame) {
    TestEngine engine;
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* topRight = RectTransform::CreateObject("TopRight", canvas->transform());
    RectOf(topRight)->SetAnchorMin({1, 1});
    RectOf(topRight)->SetAnchorMax({1, 1});
    RectOf(topRight)->SetPivot({1, 1});
    RectOf(topRight)->SetSizeDelta({100, 100});
    Screen::SetSize(540, 960);
    engine.Step();
    // Both ratios are 0.5, so the factor is 0.5 whatever the match. The 100 units become 50
    // pixels, and 540 - 50 = 490, 960 - 50 = 910.
    ExpectRect(RectOf(topRight)->ScreenRect(), {490, 910, 50, 50});
}

TEST(RectTransformContent, LoadsFromSceneFiles) {
    TestEngine engine({.contentDir = FixtureContent("ui")});
    engine.LoadFile("scenes/hud.json");
    engine.Step();
    Scene& scene = engine->scenes().activeScene();
    GameObject* counter = scene.FindByPath("Hud/TopBar/Counter");
    ASSERT_NE(counter, nullptr);
    // The cast proves that the loader gave the object a RectTransform and not a plain Transform.
    auto* rect = dynamic_cast<RectTransform*>(counter->transform());
    ASSERT_NE(rect, nullptr);
    // TopBar stretches across the top 200 units; Counter sits 20 in from its right end.
    ExpectRect(rect->ScreenRect(), {760, 1740, 300, 160});
    // The markup stays in the text as written in the scene; it is not stripped on loading.
    EXPECT_EQ(counter->GetComponent<Text>()->text, "<b>120</b>");
    EXPECT_EQ(counter->GetComponent<Text>()->alignment, TextAlignment::MiddleRight);
}

}  // namespace
}  // namespace bassline::test
