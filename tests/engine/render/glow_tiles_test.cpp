// The tiles the bloom is added to: near what glows, and only there.
#include "engine/render/glow_tiles.h"

#include <gtest/gtest.h>

namespace bassline {
namespace {

TEST(GlowTiles, AThinDiagonalStripMarksABandNotItsWholeRectangle) {
    // An orthographic view: world x and y in 0..100 fill a 1000 x 1000 screen.
    const Matrix4 view = glm::ortho(0.0f, 100.0f, 0.0f, 100.0f, -10.0f, 10.0f);
    // A strip 80 long and 1 wide from (10, 10) to (66.6, 66.6).
    const Matrix4 strip = glm::translate(Matrix4(1), Vector3(38.3f, 38.3f, 0)) *
                          glm::rotate(Matrix4(1), glm::radians(45.0f), Vector3(0, 0, 1)) *
                          glm::scale(Matrix4(1), Vector3(80, 1, 1));
    GlowTiles tiles;
    tiles.Reset(1000, 1000, 32);
    tiles.MarkBox(view, strip, Vector3(0.5f), 24);
    ASSERT_TRUE(tiles.any());
    int marked = 0, inRectangle = 0;
    for (int y = 0; y < tiles.rows(); ++y)
        for (int x = 0; x < tiles.columns(); ++x) {
            const float cx = (static_cast<float>(x) + 0.5f) * 32, cy = (static_cast<float>(y) + 0.5f) * 32;
            const bool inside = cx > 100 - 24 && cx < 666 + 24 && cy > 100 - 24 && cy < 666 + 24;
            inRectangle += inside ? 1 : 0;
            if (!tiles.marked(x, y)) continue;
            ++marked;
            // Every marked tile lies near the strip's line y = x.
            EXPECT_LT(std::abs(cx - cy), 2 * 32 + 24 + 10) << x << " " << y;
        }
    EXPECT_LT(marked, inRectangle / 3);
    // Along the strip, nothing is missed.
    for (float t = 110; t < 660; t += 16) EXPECT_TRUE(tiles.marked(static_cast<int>(t / 32), static_cast<int>(t / 32))) << t;
}

TEST(GlowTiles, ABoxReachingBehindTheCameraMarksEverything) {
    const Matrix4 view = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
    GlowTiles tiles;
    tiles.Reset(320, 320, 32);
    tiles.MarkBox(view, glm::scale(Matrix4(1), Vector3(4)), Vector3(0.5f), 8);  // around the eye
    for (int y = 0; y < tiles.rows(); ++y)
        for (int x = 0; x < tiles.columns(); ++x) EXPECT_TRUE(tiles.marked(x, y));
    tiles.Reset(320, 320, 32);
    EXPECT_FALSE(tiles.any());
}

TEST(GlowTiles, AStripRunningFromBehindTheCameraMarksOnlyWhereItShows) {
    // The camera at the origin looking down -z; a neon strip along the floor at its lower left,
    // from behind the camera to 50 m ahead: on the screen a band from the left edge to the middle.
    const Matrix4 view = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
    const Matrix4 strip = glm::translate(Matrix4(1), Vector3(-3, -1, -22.5f)) * glm::scale(Matrix4(1), Vector3(0.2f, 0.05f, 55));
    GlowTiles tiles;
    tiles.Reset(320, 320, 32);
    tiles.MarkBox(view, strip, Vector3(0.5f), 8);
    int marked = 0;
    for (int y = 0; y < tiles.rows(); ++y)
        for (int x = 0; x < tiles.columns(); ++x) {
            if (!tiles.marked(x, y)) continue;
            ++marked;
            EXPECT_LT(x, 6) << "the right of the screen shows nothing of it: " << x << " " << y;
            EXPECT_LT(y, 6) << "nor does its top: " << x << " " << y;
        }
    EXPECT_LT(marked, tiles.rows() * tiles.columns() / 3);
    // Where it shows, 10 m and 50 m ahead (pixels 77, 132 and 143, 154).
    EXPECT_TRUE(tiles.marked(2, 4));
    EXPECT_TRUE(tiles.marked(4, 4));
    // And at the left edge, where it passes out of view 5.2 m ahead (pixel 0, 107).
    EXPECT_TRUE(tiles.marked(0, 3));
}

// A club's wall trim seen from a camera by the wall, as the tutorial's first view sees it: 32 m
// long, from behind the camera to the far end, slanting down the screen's left side. Every part
// of it that shows, and the glow's spread about it, lies in marked tiles (the crossing points
// by the eye once threw the outline off, and the glow was cut along a staircase of tiles).
TEST(GlowTiles, AWallTrimPassingTheCameraMarksAllItsGlow) {
    const float width = 1080, height = 1920;
    const Matrix4 projection = glm::perspective(glm::radians(63.0f), width / height, 0.3f, 1000.0f);
    // As the engine's cameras see (world +x on the right, looking down the camera's -z).
    const Matrix4 cameraToWorld =
        glm::translate(Matrix4(1), Vector3(-9.73f, 10.76f, -6.91f)) * glm::mat4_cast(EulerDegrees(40, -16, 0));
    const Matrix4 view = glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
    const Matrix4 trim = glm::translate(Matrix4(1), Vector3(-13.2f, 3.05f, 0)) * glm::scale(Matrix4(1), Vector3(0.45f, 0.1f, 32));
    constexpr float kSpread = 32;
    GlowTiles tiles;
    tiles.Reset(static_cast<int>(width), static_cast<int>(height), 32);
    tiles.MarkBox(projection * view, trim, Vector3(0.5f), kSpread);
    int seen = 0;
    for (float z = -16; z <= 16; z += 0.05f)
        for (const float side : {-0.225f, 0.225f}) {
            const Vector4 clip = projection * view * Vector4(-13.2f + side, 3.05f, z, 1);
            if (clip.w < 0.3f) continue;  // nearer than the near plane: not drawn
            const float px = (clip.x / clip.w * 0.5f + 0.5f) * width, py = (clip.y / clip.w * 0.5f + 0.5f) * height;
            for (const Vector2 d : {Vector2(0, 0), Vector2(-0.9f * kSpread, 0), Vector2(0.9f * kSpread, 0),
                                    Vector2(0, -0.9f * kSpread), Vector2(0, 0.9f * kSpread)}) {
                const float x = px + d.x, y = py + d.y;
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                ++seen;
                EXPECT_TRUE(tiles.marked(static_cast<int>(x / 32), static_cast<int>(y / 32)))
                    << "the trim at z " << z << " glows at pixel " << x << ", " << y << " in an unmarked tile";
            }
        }
    EXPECT_GT(seen, 100);
}

TEST(GlowTiles, ABoxWhollyBehindTheCameraMarksNothing) {
    const Matrix4 view = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
    GlowTiles tiles;
    tiles.Reset(320, 320, 32);
    tiles.MarkBox(view, glm::translate(Matrix4(1), Vector3(0, 0, 5)), Vector3(0.5f), 8);
    EXPECT_FALSE(tiles.any());
}

}  // namespace
}  // namespace bassline
