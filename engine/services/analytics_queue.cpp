#include "engine/services/analytics_queue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <nlohmann/json.hpp>

#include "engine/content/json_depth.h"
#include "engine/core/debug.h"
#include "engine/platform/file_io.h"

namespace bassline {
namespace {

bool IsEvent(std::string_view line) {
    if (line.empty()) return false;
    const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    return parsed.is_object();
}

// What the queue file holds, read a piece at a time: the newest events up to the bound, in
// order, with the torn lines among them (a few, one per crash; beyond the bound's worth of
// them the rest are passed over), and counts of what was left out. Memory stays the size of
// the bound however large the file is.
class QueueFileReader {
public:
    explicit QueueFileReader(size_t maxEvents) : maxEvents_(maxEvents) {}

    void Take(std::string_view piece) {
        while (!piece.empty()) {
            const size_t end = piece.find('\n');
            const std::string_view part = piece.substr(0, end);
            if (!overlong_) {
                if (partial_.size() + part.size() > AnalyticsQueue::kMaxLineBytes) {
                    overlong_ = true;
                    partial_.clear();
                } else {
                    partial_.append(part);
                }
            }
            if (end == std::string_view::npos) return;
            EndLine();
            piece.remove_prefix(end + 1);
        }
    }
    // The last line, when the file does not end with a line end.
    void Finish() {
        if (!partial_.empty() || overlong_) EndLine();
    }

    std::deque<std::pair<std::string, bool>> lines;  // text (empty for a torn line), is an event
    uint64_t passedOver = 0;  // lines of the file left out: over the bound or beyond the torn ones kept
    uint64_t dropped = 0;     // events among them
    uint64_t refused = 0;     // lines too long or nested too deep to be events

private:
    void EndLine() {
        bool event = false;
        if (overlong_ || JsonDepth(partial_) > kMaxJsonDepth) {
            ++refused;
        } else {
            event = IsEvent(partial_);
        }
        if (event) {
            lines.emplace_back(std::move(partial_), true);
            if (++events_ > maxEvents_) DropFront();
        } else if (torn_ < maxEvents_) {
            lines.emplace_back(std::string(), false);
            ++torn_;
        } else {
            ++passedOver;
        }
        partial_.clear();
        overlong_ = false;
    }
    // Drops the oldest event and the torn lines before it.
    void DropFront() {
        while (!lines.empty()) {
            const bool event = lines.front().second;
            lines.pop_front();
            ++passedOver;
            if (!event) {
                --torn_;
                continue;
            }
            --events_;
            ++dropped;
            return;
        }
    }

    size_t maxEvents_;
    size_t events_ = 0;
    size_t torn_ = 0;
    std::string partial_;
    bool overlong_ = false;
};

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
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

// Adds whole lines at the end of the file.
bool AppendToFile(const std::filesystem::path& file, std::string lines) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // A crash in the middle of an earlier append leaves a line without its end; start on a
    // line of our own so that only the torn one is lost.
    struct stat st {};
    char last = '\n';
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
        lines.insert(lines.begin(), '\n');
    const bool ok = WriteAll(fd, lines);
    return ::close(fd) == 0 && ok;
}

}  // namespace

AnalyticsQueue::AnalyticsQueue(std::filesystem::path file, size_t maxEvents)
    : file_(std::move(file)), maxEvents_(std::max<size_t>(maxEvents, 1)) {
    Load();
}

AnalyticsQueue::~AnalyticsQueue() {
    // At quit (the sender has stopped): the file is left holding exactly what is queued.
    if (staleLines_ > 0) {
        Compact();
        return;
    }
    fileMutex_.lock();
    WritePendingAndUnlock();
}

void AnalyticsQueue::Load() {
    QueueFileReader reader(maxEvents_);
    const KeptFileRead read = StreamKeptFile(file_, kMaxKeptFileBytes, [&reader](std::string_view piece) { reader.Take(piece); });
    if (read.refused()) {
        const std::filesystem::path moved = SetAside(file_);
        Debug::LogWarning("Analytics queue " + file_.string() + " " + read.problem + "; " +
                          (moved.empty() ? std::string("it could not be set aside") : "set aside as " + moved.string()) +
                          ", its events are not sent");
        return;
    }
    if (!read.read()) return;
    reader.Finish();
    if (reader.refused > 0)
        Debug::LogWarning("Analytics queue " + file_.string() + ": " + std::to_string(reader.refused) +
                          " lines longer than " + std::to_string(kMaxLineBytes) + " bytes or nested more than " +
                          std::to_string(kMaxJsonDepth) + " levels deep are not events; they are passed over");
    for (auto& [text, event] : reader.lines) {
        events_ += event ? 1 : 0;
        lines_.push_back(Line{std::move(text), event});
    }
    // The file holds what was left out too, until it is compacted.
    writtenEnd_ = lines_.size();
    staleLines_ = reader.passedOver;
    dropped_ = reader.dropped;
    // Start-up, before any sender: the file is trimmed to the bound at once.
    if (staleLines_ > 0) Compact();
}

bool AnalyticsQueue::PopFront() {
    if (frontSeq_ < writtenEnd_) ++staleLines_;
    const bool event = lines_.front().event;
    events_ -= event ? 1 : 0;
    lines_.pop_front();
    ++frontSeq_;
    return event;
}

bool AnalyticsQueue::CompactionDue() const {
    if (staleLines_ == 0) return false;
    if (lines_.empty()) return true;
    const uint64_t live = writtenEnd_ > frontSeq_ ? writtenEnd_ - frontSeq_ : 0;
    return staleLines_ >= std::max(kCompactAfter, live);
}

bool AnalyticsQueue::Append(std::string_view event) {
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(Line{std::string(event), true});
        ++events_;
        while (events_ > maxEvents_)
            if (PopFront()) ++dropped_;
    }
    // Whoever holds the file now writes this line before letting it go.
    if (!fileMutex_.try_lock()) return true;
    return WritePendingAndUnlock();
}

bool AnalyticsQueue::WritePendingAndUnlock() {
    bool ok = true;
    for (;;) {
        std::string chunk;
        uint64_t from = 0, to = 0;
        {
            std::lock_guard lock(mutex_);
            from = std::max(writtenEnd_, frontSeq_);
            to = frontSeq_ + lines_.size();
            if (!ok || from >= to) {
                // Let go while the lines are still held: a line queued after this looks at a
                // file nobody holds, and writes itself.
                fileMutex_.unlock();
                return ok;
            }
            for (uint64_t seq = from; seq < to; ++seq) chunk.append(lines_[seq - frontSeq_].text).push_back('\n');
            writtenEnd_ = to;  // lines dropped while they are written count as stale
        }
        if (AppendToFile(file_, std::move(chunk))) continue;
        ok = false;
        std::lock_guard lock(mutex_);
        // Not in the file after all: they are written with the next line.
        const uint64_t poppedMeanwhile = std::min(frontSeq_, to) > from ? std::min(frontSeq_, to) - from : 0;
        staleLines_ -= std::min(staleLines_, poppedMeanwhile);
        writtenEnd_ = from;
    }
}

bool AnalyticsQueue::Compact() {
    fileMutex_.lock();
    std::string content;
    uint64_t snapFront = 0, snapEnd = 0;
    {
        std::lock_guard lock(mutex_);
        snapFront = frontSeq_;
        snapEnd = frontSeq_ + lines_.size();
        for (const Line& line : lines_)
            if (line.event) content.append(line.text).push_back('\n');
    }
    bool ok = true;
    if (content.empty()) {
        std::error_code ec;
        std::filesystem::remove(file_, ec);
        ok = !ec;
    } else {
        ok = WriteFileAtomic(file_, content);
    }
    if (ok) {
        std::lock_guard lock(mutex_);
        staleLines_ = std::min(frontSeq_, snapEnd) - snapFront;  // removed while it was written
        writtenEnd_ = snapEnd;
    }
    return WritePendingAndUnlock() && ok;
}

AnalyticsQueue::Batch AnalyticsQueue::Front(size_t maxEvents) {
    std::lock_guard lock(mutex_);
    Batch batch;
    batch.first = frontSeq_;
    for (const Line& line : lines_) {
        if (batch.events.size() >= maxEvents) break;
        ++batch.lines;
        if (line.event)
            batch.events.push_back(line.text);
        else
            ++batch.torn;
    }
    return batch;
}

bool AnalyticsQueue::Remove(size_t lines) {
    uint64_t end = 0;
    {
        std::lock_guard lock(mutex_);
        end = frontSeq_ + lines;
    }
    return RemoveBefore(end);
}

bool AnalyticsQueue::Remove(const Batch& batch) { return RemoveBefore(batch.first + batch.lines); }

bool AnalyticsQueue::RemoveBefore(uint64_t end) {
    bool due = false;
    {
        std::lock_guard lock(mutex_);
        while (frontSeq_ < end && !lines_.empty()) PopFront();
        due = CompactionDue();
    }
    return !due || Compact();
}

size_t AnalyticsQueue::Count() {
    std::lock_guard lock(mutex_);
    return events_;
}

uint64_t AnalyticsQueue::dropped() {
    std::lock_guard lock(mutex_);
    return dropped_;
}

}  // namespace bassline
