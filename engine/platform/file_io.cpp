#include "engine/platform/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace bassline {
namespace {
std::atomic<uint64_t> syncs{0};

bool SyncPath(const std::filesystem::path& path, int flags) {
    syncs.fetch_add(1, std::memory_order_relaxed);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
}  // namespace

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // Renamed only once its bytes are on the disk: otherwise the old file stays as it was.
    if (!SyncFileToDisk(temp)) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    if (path.has_parent_path()) SyncDirectoryToDisk(path.parent_path());
    return true;
}

bool SyncFileToDisk(const std::filesystem::path& file) { return SyncPath(file, O_RDONLY); }

bool SyncDirectoryToDisk(const std::filesystem::path& directory) {
    return SyncPath(directory.empty() ? std::filesystem::path(".") : directory, O_RDONLY | O_DIRECTORY);
}

uint64_t DiskSyncCount() { return syncs.load(std::memory_order_relaxed); }

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::filesystem::path SetAside(const std::filesystem::path& path) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::filesystem::path target = path.string() + ".damaged-" + std::to_string(n);
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::rename(path, target, ec);
        return ec ? std::filesystem::path() : target;
    }
}

}  // namespace bassline
