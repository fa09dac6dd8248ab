#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bassline {

// Replaces `path` with `bytes` so that a crash leaves either the old or the new file, never a
// torn one: write a temporary beside it, flush it to disk, rename it over the old one.
// Returns false (and logs nothing) when the file system refuses.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
// Flushes a written file, or a directory's entries (after a rename), to the disk. False when
// the system refuses.
bool SyncFileToDisk(const std::filesystem::path& file);
bool SyncDirectoryToDisk(const std::filesystem::path& directory);
// Flushes to disk asked of the system so far in this process (a bench counts them).
uint64_t DiskSyncCount();
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);
// Moves a damaged file out of the way ("name.damaged-<n>") and returns where it went; empty
// when it could not be moved.
std::filesystem::path SetAside(const std::filesystem::path& path);

}  // namespace bassline
