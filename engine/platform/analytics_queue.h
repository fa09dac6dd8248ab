#pragma once
// The offline queue of analytics events: one JSON object a line in a file of the data
// directory, so events wait across restarts until a sender has delivered them. Thread-safe:
// the game appends on the main thread while a sender takes batches from the front and removes
// them once delivered. Only the front is ever removed and only the end is ever written, so a
// batch taken from the front is still the front when it is removed.
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace bassline {

class AnalyticsQueue {
public:
    explicit AnalyticsQueue(std::filesystem::path file);

    struct Batch {
        std::vector<std::string> events;  // the lines as written, without their line ends
        size_t lines = 0;                 // lines of the file they cover, torn lines included
        size_t torn = 0;                  // lines among them that are not events (cut by a crash)
    };

    // Adds one event (a JSON object on one line) at the end. False when the file system
    // refused: the event is lost.
    bool Append(std::string_view event);
    // Up to `maxEvents` events from the front. Lines that do not hold a JSON object (an append
    // cut short by a crash) are passed over and counted, so that Remove drops them with the batch.
    Batch Front(size_t maxEvents);
    // Removes the first `lines` lines (atomically rewriting the file). False when the file
    // could not be rewritten: everything stays queued.
    bool Remove(size_t lines);
    // Events waiting.
    size_t Count();
    const std::filesystem::path& file() const { return file_; }

private:
    std::vector<std::string> ReadLines();

    std::mutex mutex_;
    std::filesystem::path file_;
};

}  // namespace bassline
