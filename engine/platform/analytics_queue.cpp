/*
 * Keeps events in a text file, one JSON object per line, so that they outlast the process. Append
 * adds at the end, Front reads from the start without deleting, and Remove drops lines once the
 * caller is done with them. One mutex covers each of these operations. Lines that do not parse are
 * skipped but still counted, so that they can be removed too.
 */
#include "engine/platform/analytics_queue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <nlohmann/json.hpp>

#include "engine/platform/file_io.h"

namespace bassline {
namespace {

bool IsEvent(const std::string& line) {
    if (line.empty()) return false;
    // With exceptions turned off, broken JSON yields a discarded value, which is not an object.
    const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    return parsed.is_object();
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    // write may take only part of the bytes or be interrupted by a signal, so it continues from
    // where it stopped.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

AnalyticsQueue::AnalyticsQueue(std::filesystem::path file) : file_(std::move(file)) {}

bool AnalyticsQueue::Append(std::string_view event) {
    std::string line(event);
    line.push_back('\n');
    std::lock_guard lock(mutex_);
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // Read access is needed for the pread of the last byte; O_APPEND puts the write at the end.
    const int fd = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // A crash in the middle of an earlier append leaves a line without its end; start on a
    // line of our own so that only the torn one is lost.
    struct stat st {};
    char last = '\n';
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
        line.insert(line.begin(), '\n');
    const bool ok = WriteAll(fd, line);
    return ::close(fd) == 0 && ok;
}

// Takes no lock, so callers must hold mutex_. A last line without a line break is still returned,
// and a file that cannot be read gives an empty list.
std::vector<std::string> AnalyticsQueue::ReadLines() {
    std::vector<std::string> lines;
    const auto bytes = ReadWholeFile(file_);
    if (!bytes) return lines;
    size_t start = 0;
    while (start < bytes->size()) {
        size_t end = bytes->find('\n', start);
        if (end == std::string::npos) end = bytes->size();
        lines.push_back(bytes->substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

AnalyticsQueue::Batch AnalyticsQueue::Front(size_t maxEvents) {
    std::lock_guard lock(mutex_);
    Batch batch;
    for (std::string& line : ReadLines()) {
        // Checked before counting, so `lines` covers exactly what was consumed. With a limit of 2,
        // the lines event, torn, event, event give 2 events, 1 torn and 3 lines, the number to
        // pass to Remove. Appends in between go to the end and do not shift that count.
        if (batch.events.size() >= maxEvents) break;
        ++batch.lines;
        if (IsEvent(line))
            batch.events.push_back(std::move(line));
        else
            ++batch.torn;
    }
    return batch;
}

bool AnalyticsQueue::Remove(size_t lines) {
    if (lines == 0) return true;
    std::lock_guard lock(mutex_);
    const std::vector<std::string> all = ReadLines();
    if (lines >= all.size()) {
        std::error_code ec;
        std::filesystem::remove(file_, ec);
        return !ec;
    }
    std::string rest;
    for (size_t i = lines; i < all.size(); ++i) rest.append(all[i]).push_back('\n');
    // Replaces the file as a whole with the remaining lines.
    return WriteFileAtomic(file_, rest);
}

size_t AnalyticsQueue::Count() {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    // Parses the whole file on each call; torn and blank lines add 0.
    for (const std::string& line : ReadLines()) n += IsEvent(line);
    return n;
}

}  // namespace bassline
