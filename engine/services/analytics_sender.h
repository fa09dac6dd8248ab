#pragma once
// Delivers the analytics queue over HTTP on a thread of its own: posts the events at the front
// of the queue in batches (the lines as they are queued, one JSON object a line), removes them
// only once the server has answered with a 2xx status, and after a failure waits before trying
// again, twice as long each time up to a limit. Stop() ends a transfer in flight and joins.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace bassline {

class AnalyticsQueue;

struct AnalyticsSenderOptions {
    std::string endpoint;  // http:// or https:// URL the batches are posted to
    size_t batchSize = 50;
    std::chrono::milliseconds firstRetry{1000};
    std::chrono::milliseconds longestRetry{60000};
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds requestTimeout{15000};
};

class AnalyticsSender {
public:
    AnalyticsSender(AnalyticsQueue& queue, AnalyticsSenderOptions options);
    ~AnalyticsSender();
    AnalyticsSender(const AnalyticsSender&) = delete;
    AnalyticsSender& operator=(const AnalyticsSender&) = delete;

    void Start();
    // New events are queued: send them unless a failure's wait is running.
    void Wake();
    // Ends the transfer in flight (its events stay queued) and joins the thread.
    void Stop();

    struct Status {
        uint64_t delivered = 0;  // events the server accepted
        uint64_t failures = 0;   // batches that failed
        std::string lastError;   // empty after a success
    };
    Status status();

private:
    void Run();
    // True when the server accepted the batch; otherwise `error` says why.
    bool Post(void* curl, const std::string& body, std::string& error);
    static int Progress(void* self, long long, long long, long long, long long);

    AnalyticsQueue& queue_;
    AnalyticsSenderOptions options_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool woken_ = true;  // look at the queue once at start
    Status status_;
};

}  // namespace bassline
