#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/audio_device.h"
#include "engine/platform/sample_ring_buffer.h"

namespace bassline {

// The machine's sound output through SDL. SDL's audio thread pulls from a ring buffer that the
// main thread fills once per frame; when the game falls behind, the output plays silence.
class SdlAudioDevice : public AudioDevice {
public:
    // Null when there is no usable device; `whyNot` then says why.
    static std::unique_ptr<SdlAudioDevice> Open(std::string* whyNot);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool consumesSamples() const override { return true; }
    void Submit(const float* interleaved, size_t frames) override;
    const char* name() const override { return "sdl"; }
    void SetPaused(bool paused) override;
    bool paused() const override;

    // Frames the audio thread has taken from the game so far (silence fill not counted).
    uint64_t framesPlayed() const { return framesPlayed_.load(); }

private:
    SdlAudioDevice();
    static void Callback(void* self, uint8_t* stream, int bytes);

    SampleRingBuffer buffer_;
    uint32_t device_ = 0;
    std::atomic<uint64_t> framesPlayed_{0};
};

}  // namespace bassline
