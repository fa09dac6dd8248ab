#pragma once
// Writes what the mixer plays to a WAV file: 44.1 kHz stereo, 32-bit float samples, exactly
// the values the device is given. The samples stream to a temporary file beside the target;
// Finish completes the header and renames it into place only when every byte was written, so
// an interrupted run or a full disk never leaves a half-written file under the asked-for name
// and never replaces the file that was there. A target that is not a regular file (standard
// output, a FIFO, a device) is written in place as a stream, as the samples come, its header
// giving the largest length a header can (a stream's reader takes what comes).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/audio_capture.h"

namespace bassline {

class WavRecorder : public AudioCapture {
public:
    // A RIFF file counts its bytes in 32 bits: about 3 h 22 min of stereo float.
    static constexpr uint64_t kMaxFrames = (0xffffffffull - 50) / 8;

    WavRecorder() = default;
    ~WavRecorder() override;  // an unfinished recording leaves nothing behind
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;

    // False, with the reason, when the file cannot be started.
    bool Open(const std::filesystem::path& path, std::string* why);
    void Write(const float* interleaved, size_t frames) override;
    // False, with the reason, when any part of the file could not be written (or the run was
    // longer than a WAV file holds: the file then ends there).
    bool Finish(std::string* why);

    uint64_t frames() const { return frames_; }

private:
    void Fail(std::string why);

    std::FILE* file_ = nullptr;
    std::filesystem::path path_, temp_;
    bool direct_ = false;     // written in place: no temporary, nothing renamed
    bool truncated_ = false;  // longer than a WAV file holds: the file ends at the limit
    uint64_t frames_ = 0;
    std::string error_;
};

}  // namespace bassline
