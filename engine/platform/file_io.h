#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bassline {

// Replaces `path` with `bytes` so that a crash leaves either the old or the new file, never a
// torn one: write a temporary beside it, flush it to disk, rename it over the old one. The
// temporary is "<path>.tmp"; when something else holds that name (a folder, say) a temporary
// of a name of its own is used instead. Returns false (and logs nothing; errno says why) when the
// file system refuses.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
// Where an output the run was asked for goes (a state dump, a report, a screenshot, a
// recording, a file of the save tool): the path given, or, through symbolic links, the file
// they lead to; a link is never replaced by a file of its own.
struct OutputTarget {
    std::filesystem::path path;
    // Something that is not a regular file stands there (a FIFO, a device), or a name of the
    // system's (`/dev/stdout`, `/proc/self/fd/1`): it is written in place, after what it holds,
    // never replaced; else the file is replaced as WriteFileAtomic does.
    bool direct = false;
};
OutputTarget ResolveOutput(const std::filesystem::path& path);
// Writes an output: a regular file (or nothing yet) through a temporary beside it
// (WriteFileAtomic), so a failed write leaves the old file as it was; anything else in place.
// False, with the reason, when any of it was refused.
bool WriteOutputFile(const std::filesystem::path& path, std::string_view bytes, std::string* why = nullptr);
// Opens a target that ResolveOutput found `direct` for writing in place, at its end; -1 with
// the reason.
int OpenDirectOutput(const std::filesystem::path& path, std::string* why);
// Writes all of `bytes` to an open file; false (errno set) when the system refused.
bool WriteAllTo(int fd, std::string_view bytes);

// Flushes a written file, or a directory's entries (after a rename), to the disk. False when
// the system refuses.
bool SyncFileToDisk(const std::filesystem::path& file);
bool SyncDirectoryToDisk(const std::filesystem::path& directory);
// Flushes to disk asked of the system so far in this process (a bench counts them).
uint64_t DiskSyncCount();
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Files the game keeps in its data directory are at most this large when read back.
inline constexpr size_t kMaxKeptFileBytes = size_t{64} << 20;

// What reading a kept file found.
struct KeptFileRead {
    enum class Status { Read, Missing, Refused };
    Status status = Status::Missing;
    std::string bytes;    // when Read
    std::string problem;  // when Refused: "is not a regular file", "is larger than ... bytes", ...
    int error = 0;        // when Refused because the system refused to open or read it: errno
    bool read() const { return status == Status::Read; }
    bool refused() const { return status == Status::Refused; }
};
// Reads a file the game keeps (preferences, kept fields, saves, the analytics queue) without
// ever waiting on it: only a regular file is read (a symbolic link is followed to what it
// names), never a FIFO, a device or a folder, and never more than `limit` bytes. Missing when
// there is nothing at the path (a dangling link too).
KeptFileRead ReadKeptFile(const std::filesystem::path& path, size_t limit = kMaxKeptFileBytes);
// As ReadKeptFile, but the bytes go to `consume` a piece at a time as they are read and are not
// kept (`bytes` stays empty), so a large file costs no more memory than a piece. When the read
// is refused part way (the file grew over the limit, the system refused a read) `consume` has
// seen part of the file: the caller drops what it took from it.
KeptFileRead StreamKeptFile(const std::filesystem::path& path, size_t limit,
                            const std::function<void(std::string_view piece)>& consume);
// Moves a damaged file out of the way ("name.damaged-<n>") and returns where it went; empty
// when it could not be moved.
std::filesystem::path SetAside(const std::filesystem::path& path);

}  // namespace bassline
