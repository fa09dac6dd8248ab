#include "engine/platform/sdl_audio_device.h"

#include <cstdlib>
#include <filesystem>

#include <SDL.h>

namespace bassline {
namespace {
// A fifth of a second of stereo: enough to ride out a slow frame, short enough to stay in time.
constexpr size_t kBufferSamples = AudioDevice::kSampleRate / 5 * AudioDevice::kChannels;
}  // namespace

SdlAudioDevice::SdlAudioDevice() : buffer_(kBufferSamples) {}

namespace {
// Probing the sound libraries on a machine with neither sound cards nor a sound server only
// fills the terminal with their complaints; look first.
bool MachineHasSound() {
    if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen && *chosen) return true;  // asked for by name
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path dir(runtime);
        if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec))
            return true;
    }
    return false;
}
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string* whyNot) {
    if (!MachineHasSound()) {
        if (whyNot) *whyNot = "no sound card or sound server on this machine";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (whyNot) *whyNot = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->device_ == 0) {
        if (whyNot) *whyNot = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for the audio thread to leave the callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::SetPaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

bool SdlAudioDevice::paused() const { return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED; }

void SdlAudioDevice::Submit(const float* interleaved, size_t frames) { buffer_.Write(interleaved, frames * kChannels); }

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const size_t samples = static_cast<size_t>(bytes) / sizeof(float);
    const size_t real = device->buffer_.Read(reinterpret_cast<float*>(stream), samples);
    device->framesPlayed_ += real / kChannels;
}

}  // namespace bassline
