#include "engine/audio/wav_recorder.h"

#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <optional>

#include "engine/platform/audio_device.h"
#include "engine/platform/file_io.h"

namespace bassline {
namespace {

constexpr uint16_t kFormatFloat = 3;  // WAVE_FORMAT_IEEE_FLOAT
constexpr uint16_t kBytesPerSample = 4;
constexpr uint16_t kBlockAlign = AudioDevice::kChannels * kBytesPerSample;
// "RIFF" size "WAVE", "fmt " chunk of 18 bytes, "fact" chunk of 4, "data" size.
constexpr size_t kHeaderBytes = 12 + 8 + 18 + 8 + 4 + 8;

using HeaderBytes = std::array<uint8_t, kHeaderBytes>;

// Fills a header front to back, little-endian.
class HeaderWriter {
public:
    explicit HeaderWriter(HeaderBytes& out) : out_(out) {}
    void U16(uint32_t v) {
        out_[at_++] = static_cast<uint8_t>(v);
        out_[at_++] = static_cast<uint8_t>(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v & 0xffff);
        U16(v >> 16);
    }
    // Five chars are four letters and the closing zero, which is not written.
    void Tag(const char (&tag)[5]) {
        for (int i = 0; i < 4; ++i) out_[at_++] = static_cast<uint8_t>(tag[i]);
    }

private:
    HeaderBytes& out_;
    // The index is not checked, so the writes in Header must add up to kHeaderBytes, 58.
    size_t at_ = 0;
};

// The header of `frames` frames; without a count, the largest length a header can give (a
// stream's reader takes what comes).
HeaderBytes Header(std::optional<uint64_t> frames) {
    const auto dataBytes = frames ? static_cast<uint32_t>(*frames * kBlockAlign) : 0xffffffffu - 64;
    HeaderBytes bytes{};
    HeaderWriter h(bytes);
    h.Tag("RIFF");
    h.U32(static_cast<uint32_t>(kHeaderBytes - 8) + dataBytes);
    h.Tag("WAVE");
    h.Tag("fmt ");
    h.U32(18);
    h.U16(kFormatFloat);
    h.U16(AudioDevice::kChannels);
    h.U32(AudioDevice::kSampleRate);
    h.U32(AudioDevice::kSampleRate * kBlockAlign);
    h.U16(kBlockAlign);
    h.U16(kBytesPerSample * 8);
    h.U16(0);  // no extension
    h.Tag("fact");  // non-PCM formats carry their length in frames
    h.U32(4);
    h.U32(frames ? static_cast<uint32_t>(*frames) : dataBytes / kBlockAlign);
    h.Tag("data");
    h.U32(dataBytes);
    return bytes;
}

// Reads errno, so it has to be called before another library call can change it.
std::string SystemError() { return std::strerror(errno); }

}  // namespace

WavRecorder::~WavRecorder() {
    if (!file_) return;
    std::fclose(file_);
    if (direct_) return;
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
}

bool WavRecorder::Open(const std::filesystem::path& path, std::string* why) {
    const OutputTarget target = ResolveOutput(path);
    path_ = target.path;
    direct_ = target.direct;
    if (direct_) {
        const int fd = OpenDirectOutput(path_, why);
        file_ = fd < 0 ? nullptr : ::fdopen(fd, "wb");
        if (fd >= 0 && !file_) {
            if (why) *why = SystemError();
            ::close(fd);
        }
    } else {
        temp_ = path_.string() + ".tmp";
        file_ = std::fopen(temp_.c_str(), "wb");
        if (!file_ && why) *why = SystemError();
    }
    if (!file_) return false;
    // Filled in by Finish; a stream says "as long as it goes on".
    const HeaderBytes header = direct_ ? Header(std::nullopt) : Header(0);
    if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) Fail(SystemError());
    return true;
}

void WavRecorder::Write(const float* interleaved, size_t frames) {
    if (!file_ || !error_.empty()) return;
    if (frames_ + frames > kMaxFrames) {
        frames = static_cast<size_t>(kMaxFrames - frames_);
        truncated_ = true;
        Fail("the run is longer than a WAV file holds; the recording ends after " + std::to_string(kMaxFrames) + " frames");
    }
    const size_t samples = frames * AudioDevice::kChannels;
    size_t written = 0;
    if constexpr (std::endian::native == std::endian::little) {
        written = std::fwrite(interleaved, sizeof(float), samples, file_);
    } else {
        for (size_t i = 0; i < samples; ++i) {
            const uint32_t bits = __builtin_bswap32(std::bit_cast<uint32_t>(interleaved[i]));
            written += std::fwrite(&bits, sizeof bits, 1, file_);
        }
    }
    frames_ += written / AudioDevice::kChannels;
    if (written != samples && error_.empty()) Fail(SystemError());
}

bool WavRecorder::Finish(std::string* why) {
    if (!file_) {
        if (why) *why = "the recording was never started";
        return false;
    }
    if (direct_) {
        // In place, as a stream: its reader has taken the header as it came, giving the largest
        // length; there is nothing to go back to.
        if (std::fflush(file_) != 0 && error_.empty()) Fail(SystemError());
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!closed && error_.empty()) Fail(SystemError());
    } else {
        const HeaderBytes header = Header(frames_);
        const bool headerWritten = std::fseek(file_, 0, SEEK_SET) == 0 &&
                                   std::fwrite(header.data(), 1, header.size(), file_) == header.size();
        if (!headerWritten && error_.empty()) Fail(SystemError());
        // On the disk before it takes the name, as every replacing write is.
        const bool flushed = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
        if (!flushed && error_.empty()) Fail(SystemError());
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!closed && error_.empty()) Fail(SystemError());
        // Only a whole file takes the name (one cut at the longest a WAV file holds is whole);
        // any refused write leaves the file that was there as it was.
        const bool whole = error_.empty() || (truncated_ && headerWritten && flushed && closed);
        std::error_code ec;
        if (whole) {
            std::filesystem::rename(temp_, path_, ec);
            if (ec && error_.empty()) Fail(ec.message());
            if (!ec) SyncDirectoryToDisk(path_.parent_path());
        }
        if (!whole || ec) std::filesystem::remove(temp_, ec);
    }
    if (error_.empty()) return true;
    if (why) *why = error_;
    return false;
}

void WavRecorder::Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
}

}  // namespace bassline
