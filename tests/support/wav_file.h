#pragma once
// Reads back a WAV file the way a player would: every chunk walked, the format checked.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bassline::test {

struct WavFile {
    uint16_t format = 0;  // 1 PCM, 3 float
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
    uint32_t riffSize = 0;   // as the header says
    uint64_t fileSize = 0;   // as the disk says
    std::vector<float> samples;  // interleaved, float files only

    size_t frames() const { return channels ? samples.size() / channels : 0; }
    // Root mean square of channel 0 over frames [first, first + count).
    double Rms(size_t first, size_t count) const;
};

// Nothing, with the reason in `why`, for a file that is not a well-formed float WAV.
std::optional<WavFile> ReadWav(const std::filesystem::path& path, std::string* why = nullptr);

}  // namespace bassline::test
