/*
 * ReadWav loads the whole file, walks its chunks and returns the samples once the checks have
 * passed; failures go through Bad, which stores the reason and yields nothing. Le builds numbers
 * from little-endian bytes, whatever the host's byte order.
 */
#include "support/wav_file.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace bassline::test {
namespace {

// Starts at the highest byte: 44 AC 00 00 becomes 0x0000AC44, which is 44100. The caller must make
// sure the bytes exist.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

std::optional<WavFile> Bad(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return std::nullopt;
}

}  // namespace

double WavFile::Rms(size_t first, size_t count) const {
    double energy = 0;
    size_t n = 0;
    // Only frames inside the file are counted in n, so a range past the end averages what is
    // there, and an empty one gives 0.
    for (size_t f = first; f < first + count && f < frames(); ++f, ++n) {
        const double s = samples[f * channels];
        energy += s * s;
    }
    return n ? std::sqrt(energy / static_cast<double>(n)) : 0;
}

std::optional<WavFile> ReadWav(const std::filesystem::path& path, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Bad(why, "cannot open " + path.string());
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return Bad(why, "not a RIFF WAVE file");
    WavFile wav;
    wav.fileSize = b.size();
    wav.riffSize = Le(b, 4, 4);
    bool haveFormat = false, haveData = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string tag(reinterpret_cast<const char*>(b.data() + at), 4);
        const uint32_t size = Le(b, at + 4, 4);
        const size_t body = at + 8;
        // Checked before the body is read, which keeps the reads below within the file.
        if (body + size > b.size()) return Bad(why, "chunk '" + tag + "' runs past the end of the file");
        if (tag == "fmt ") {
            if (size < 16) return Bad(why, "short fmt chunk");
            wav.format = static_cast<uint16_t>(Le(b, body, 2));
            wav.channels = static_cast<uint16_t>(Le(b, body + 2, 2));
            wav.sampleRate = Le(b, body + 4, 4);
            wav.bitsPerSample = static_cast<uint16_t>(Le(b, body + 14, 2));
            // For example, 44100 Hz with 2 channels of 32 bits needs 352800 bytes per second.
            if (Le(b, body + 8, 4) != wav.sampleRate * wav.channels * wav.bitsPerSample / 8) return Bad(why, "wrong byte rate");
            haveFormat = true;
        } else if (tag == "data") {
            // The format must have been seen first, so a data chunk ahead of "fmt " is refused.
            if (!haveFormat || wav.format != 3 || wav.bitsPerSample != 32) return Bad(why, "data is not 32-bit float");
            wav.samples.resize(size / 4);
            for (size_t i = 0; i < wav.samples.size(); ++i) {
                const uint32_t bits = Le(b, body + i * 4, 4);
                std::memcpy(&wav.samples[i], &bits, 4);
            }
            haveData = true;
        }
        // Chunks are padded to an even length: one at 12 with size 5 has its body at 20, and the
        // next starts at 26.
        at = body + size + (size & 1);
    }
    if (!haveData) return Bad(why, "no data chunk");
    return wav;
}

}  // namespace bassline::test
