// The shipped program in a real window (the test runner provides a virtual display).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/game_program.h"
#include "support/scratch_dir.h"

namespace bassline {
namespace {

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    // A PNG starts with an 8-byte signature, then the length and type of its first chunk, 4 bytes
    // each, so the width is at byte 16 and the height at byte 20. A file that cannot be opened
    // leaves the zeros and gives (0, 0).
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // The numbers are stored with the highest byte first: 0, 0, 2, 28 is 2 * 256 + 28 = 540. The
    // bytes must be unsigned, or values from 128 up would turn negative before the shift.
    auto be32 = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
    return {be32(16), be32(20)};
}

TEST(WindowRun, OpensAWindowPlaysAndWritesAScreenshotOfIt) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display; make test runs this under a virtual one";
    test::ScratchDir data;
    const auto shot = data / "shot.png";
    const auto result = test::RunGame(test::GameArgs::Window("2.5").Screenshot(shot), data.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // A run that fell back to headless could also exit with 0, so its message must be absent.
    EXPECT_EQ(result.out.find("running headless"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Scene 'club' (build index 2) loaded"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("draw calls"), std::string::npos) << result.out;
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(PngSize(shot), std::make_pair(540, 960));
}

TEST(WindowRun, AHeadlessScreenshotIsTakenAtTheSizeAsked) {
    test::ScratchDir data;
    for (const auto& [args, size] : {std::pair{std::vector<std::string>{}, std::make_pair(1080, 1920)},
                                     std::pair{std::vector<std::string>{"--window-size", "540x960"}, std::make_pair(540, 960)}}) {
        // The width is part of the name because both runs share the folder; a picture left by the
        // first cannot pass for the second's.
        const auto shot = data / ("shot" + std::to_string(size.first) + ".png");
        const auto result = test::RunGame(test::GameArgs::Headless("1").Screenshot(shot).Add(args), data.path());
        // A machine without off-screen GL skips the test; other errors still fail it at the exit
        // code.
        if (result.err.find("no off-screen GL context") != std::string::npos) GTEST_SKIP() << result.err;
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(PngSize(shot), size);
    }
}

}  // namespace
}  // namespace bassline
