/*
 * Opens the SDL audio device on the dummy driver, keeps submitting blocks of samples and passes
 * once the audio thread has played at least one frame.
 */
#include "engine/platform/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace bassline {
namespace {

// SDL's dummy driver runs the real audio thread and callback without a sound card.
TEST(SdlAudioDevice, AudioThreadPullsWhatTheGameSubmits) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string whyNot;
    auto device = SdlAudioDevice::Open(&whyNot);
    // Cleared straight after opening so that later tests in this process don't inherit the driver.
    unsetenv("SDL_AUDIODRIVER");
    if (!device) GTEST_SKIP() << "SDL has no dummy audio driver here: " << whyNot;
    const std::vector<float> frame(735 * AudioDevice::kChannels, 0.25f);
    // A stalled audio thread fails the test after five seconds instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (device->framesPlayed() == 0 && std::chrono::steady_clock::now() < deadline) {
        device->Submit(frame.data(), 735);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_GT(device->framesPlayed(), 0u);
}

}  // namespace
}  // namespace bassline
