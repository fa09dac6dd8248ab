#pragma once
// The offline queue of analytics events: one JSON object a line in a file of the data
// directory, so events wait across restarts until a sender has delivered them. The queue lives
// in memory, read from the file once when it is made; the file is only ever appended to, and
// rewritten whole (compacted) only once enough delivered lines have piled up at its front, or
// removed once everything is delivered. At most `maxEvents` events wait: beyond that the oldest
// are dropped, and counted.
//
// Thread-safe: the game appends on the main thread while a sender takes batches from the front
// and removes them once delivered. The main thread never waits for the sender's file work:
// while the sender compacts the file, a new event waits in memory and the sender writes it
// before it lets the file go. Only the front is ever removed and only the end is ever written,
// so what is left of a batch taken from the front is still the front when it is removed.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace bassline {

class AnalyticsQueue {
public:
    // Two events a level: thousands of levels played offline.
    static constexpr size_t kMaxEvents = 10000;
    // Delivered lines left at the front of the file before it is compacted (when the queue
    // is not empty yet; an empty queue removes the file at once).
    static constexpr uint64_t kCompactAfter = 1000;
    // An event is a line of a few hundred bytes; a longer line in the file is not one.
    static constexpr size_t kMaxLineBytes = size_t{64} << 10;

    // Reads what an earlier run left in the file, a piece at a time, keeping the newest
    // `maxEvents` events. A file that cannot be read (not a regular file, larger than
    // kMaxKeptFileBytes) is set aside with a warning and the queue starts empty.
    explicit AnalyticsQueue(std::filesystem::path file, size_t maxEvents = kMaxEvents);
    // Writes what is still only in memory, and compacts the file if delivered lines are left in
    // it. Nothing else may use the queue by then (the sender has stopped).
    ~AnalyticsQueue();
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

    struct Batch {
        std::vector<std::string> events;  // the lines as written, without their line ends
        size_t lines = 0;                 // lines of the queue they cover, torn lines included
        size_t torn = 0;                  // lines among them that are not events (cut by a crash)
        uint64_t first = 0;               // number of its first line in this queue
    };

    // Adds one event (a JSON object on one line) at the end; when the queue is full the oldest
    // line goes. The event is queued either way; false when the file system refused to take it
    // now (it waits in memory and goes into the file with the next line written).
    bool Append(std::string_view event);
    // Up to `maxEvents` events from the front. Lines that do not hold a JSON object (an append
    // cut short by a crash) are passed over and counted, so that Remove drops them with the batch.
    Batch Front(size_t maxEvents);
    // Removes the first `lines` lines. False when the file should have been compacted and could
    // not be: the lines are gone from the queue, but a later run would send them again.
    bool Remove(size_t lines);
    // Removes what is left of a batch taken with Front (the bound may have dropped some of it
    // meanwhile, never anything after it). False as for Remove(lines).
    bool Remove(const Batch& batch);
    // Events waiting.
    size_t Count();
    // Events dropped for the bound since this queue was made (at the read of the file too).
    uint64_t dropped();
    size_t maxEvents() const { return maxEvents_; }
    const std::filesystem::path& file() const { return file_; }

private:
    struct Line {
        std::string text;
        bool event = false;
    };

    void Load();
    // With mutex_ held: drops the front line; whether it was an event.
    bool PopFront();
    // Removes the lines numbered below `end`; false as for Remove.
    bool RemoveBefore(uint64_t end);
    bool CompactionDue() const;
    // With fileMutex_ held (it is let go on return): writes the lines not yet in the file.
    bool WritePendingAndUnlock();
    // Takes fileMutex_ (waiting for it: never on the main thread during play) and rewrites the
    // file from memory.
    bool Compact();

    std::filesystem::path file_;
    size_t maxEvents_;
    std::mutex fileMutex_;  // whoever writes the file holds it; the main thread only tries it
    std::mutex mutex_;      // the lines in memory; held for memory work only
    std::deque<Line> lines_;
    size_t events_ = 0;        // lines of lines_ that are events
    uint64_t frontSeq_ = 0;    // number of the line at the front (every line gets the next number)
    uint64_t writtenEnd_ = 0;  // lines numbered below this went into the file
    uint64_t staleLines_ = 0;  // lines in the file that are no longer queued (delivered, dropped)
    uint64_t dropped_ = 0;
};

}  // namespace bassline
