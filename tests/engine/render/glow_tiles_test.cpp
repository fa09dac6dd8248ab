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

TEST(GlowTiles, ABoxWhollyBehindTheCameraMarksNothing) {
    const Matrix4 view = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
    GlowTiles tiles;
    tiles.Reset(320, 320, 32);
    tiles.MarkBox(view, glm::translate(Matrix4(1), Vector3(0, 0, 5)), Vector3(0.5f), 8);
    EXPECT_FALSE(tiles.any());
}

}  // namespace
}  // namespace bassline
