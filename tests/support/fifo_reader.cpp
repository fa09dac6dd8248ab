/*
 * Drains a FIFO on a background thread until its writers have closed it; bytes_ belongs to that
 * thread until Finish joins it.
 */
#include "support/fifo_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace bassline::test {

FifoReader::FifoReader(std::filesystem::path path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0644) != 0) throw std::runtime_error("cannot make the FIFO " + path_.string());
    thread_ = std::thread([this] {
        // Blocks until a writer opens the FIFO, hence the separate thread.
        const int fd = ::open(path_.c_str(), O_RDONLY);
        if (fd < 0) return;
        char buffer[1 << 16];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes_.append(buffer, static_cast<size_t>(n));
        ::close(fd);
    });
}

FifoReader::~FifoReader() { Finish(); }

const std::string& FifoReader::Finish() {
    // False once joined, so the destructor may follow a test's own Finish.
    if (thread_.joinable()) {
        // A writer of our own that closes at once: a reader still waiting to open sees the end.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        // With no reader the open fails at once; without O_NONBLOCK it would block.
        if (fd >= 0) ::close(fd);
        thread_.join();
    }
    return bytes_;
}

bool FifoReader::StillAFifo() const { return std::filesystem::is_fifo(std::filesystem::symlink_status(path_)); }

}  // namespace bassline::test
