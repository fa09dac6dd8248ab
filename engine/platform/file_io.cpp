#include "engine/platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <fstream>
#include <sstream>

namespace bassline {
namespace {
std::atomic<uint64_t> syncs{0};

bool SyncPath(const std::filesystem::path& path, int flags) {
    syncs.fetch_add(1, std::memory_order_relaxed);
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Fills an open temporary, flushes it to the disk and closes it; false (the caller removes it)
// when any step is refused.
bool FillAndSync(int fd, std::string_view bytes) {
    bool ok = WriteAllTo(fd, bytes);
    if (ok) {
        syncs.fetch_add(1, std::memory_order_relaxed);
        ok = ::fsync(fd) == 0;
    }
    return ::close(fd) == 0 && ok;
}

// Writes `bytes` to a temporary beside `path`, on the disk; its path, or empty when the file
// system refused. The usual name is "<path>.tmp" (a leftover of a killed write is simply
// replaced); when that name cannot be opened (something else holds it, a folder say), the
// temporary gets a name of its own, so a stray entry never stops every later save.
std::filesystem::path WriteTemporary(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::path temp = path.string() + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::string unique = path.string() + ".tmp-XXXXXX";
        fd = ::mkostemp(unique.data(), O_CLOEXEC);
        if (fd < 0) return {};
        temp = unique;
    }
    // Renamed only once its bytes are on the disk: otherwise the old file stays as it was.
    if (!FillAndSync(fd, bytes)) {
        const int error = errno;  // the reason, for the caller
        std::filesystem::remove(temp, ec);
        errno = error;
        return {};
    }
    return temp;
}
std::string SystemMessage(int error) { return std::generic_category().message(error); }
}  // namespace

bool WriteAllTo(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

OutputTarget ResolveOutput(const std::filesystem::path& path) {
    std::error_code ec;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        // The system's own names (`/dev/stdout` leads to whatever standard output is, a file
        // perhaps) are written in place too: they are never the program's to replace.
        const std::string text = path.lexically_normal().string();
        const bool system = text.starts_with("/dev/") || text.starts_with("/proc/");
        if (!S_ISREG(st.st_mode) || system) return {path, true};
        // A regular file, perhaps behind links: the temporary goes beside the file itself.
        const std::filesystem::path real = std::filesystem::canonical(path, ec);
        return {ec ? path : real, false};
    }
    // Nothing there yet, or a link to nothing: the new file is made where the links end.
    std::filesystem::path at = path;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec)); ++hops) {
        const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec) break;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return {at, false};
}

int OpenDirectOutput(const std::filesystem::path& path, std::string* why) {
    // Appending: standard output sent to a file gets the output after what the run printed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && why) *why = SystemMessage(errno);
    return fd;
}

bool WriteOutputFile(const std::filesystem::path& path, std::string_view bytes, std::string* why) {
    const OutputTarget target = ResolveOutput(path);
    if (!target.direct) {
        errno = 0;
        if (WriteFileAtomic(target.path, bytes)) return true;
        if (why) *why = errno ? SystemMessage(errno) : "the file system refused the write";
        return false;
    }
    const int fd = OpenDirectOutput(target.path, why);
    if (fd < 0) return false;
    const bool written = WriteAllTo(fd, bytes);
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (written && closed) return true;
    if (why) *why = SystemMessage(written ? errno : error);
    return false;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temp = WriteTemporary(path, bytes);
    if (temp.empty()) return false;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        const int error = ec.value();
        std::filesystem::remove(temp, ec);
        errno = error;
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

KeptFileRead StreamKeptFile(const std::filesystem::path& path, size_t limit,
                            const std::function<void(std::string_view piece)>& consume) {
    KeptFileRead result;
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return result;
        result.status = KeptFileRead::Status::Refused;
        result.error = error;
        result.problem = "cannot be opened: " + std::generic_category().message(error);
        return result;
    }
    // With the system's error number when it refused.
    auto refuse = [&](std::string problem, int error = 0) {
        ::close(fd);
        result.error = error;
        result.status = KeptFileRead::Status::Refused;
        result.problem = std::move(problem);
        return result;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        return refuse("cannot be examined: " + std::generic_category().message(error), error);
    }
    if (!S_ISREG(st.st_mode)) return refuse("is not a regular file");
    const std::string tooLarge = "is larger than " + std::to_string(limit) + " bytes";
    if (static_cast<uint64_t>(st.st_size) > limit) return refuse(tooLarge);
    // The size is read as it was; the file may still grow while it is read, so the limit holds
    // for what is read too.
    std::string piece(std::min<size_t>(size_t{1} << 16, limit + 1), '\0');
    size_t done = 0;
    for (;;) {
        const size_t want = std::min(piece.size(), limit + 1 - done);
        if (want == 0) return refuse(tooLarge);
        const ssize_t n = ::read(fd, piece.data(), want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            return refuse("cannot be read: " + std::generic_category().message(error), error);
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
        if (done > limit) return refuse(tooLarge);
        consume(std::string_view(piece.data(), static_cast<size_t>(n)));
    }
    ::close(fd);
    result.status = KeptFileRead::Status::Read;
    return result;
}

KeptFileRead ReadKeptFile(const std::filesystem::path& path, size_t limit) {
    std::string bytes;
    KeptFileRead result = StreamKeptFile(path, limit, [&bytes](std::string_view piece) { bytes.append(piece); });
    if (result.read()) result.bytes = std::move(bytes);
    return result;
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
