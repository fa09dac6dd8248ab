/*
 * A worker thread drains the queue through one reused libcurl handle: Run takes a batch from the
 * front, Post delivers it, and the batch is removed before the next one is taken. The owner's
 * thread steers the worker with two flags, stop_ and woken_, which are guarded by mutex_ along
 * with status_. No transfer or queue call is made with that mutex held, so Wake and status() do
 * not wait for the network. The queue is held by reference and must outlive the sender.
 */
#include "engine/services/analytics_sender.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "engine/services/analytics_queue.h"

namespace bassline {
namespace {

// libcurl takes any return value other than the number of bytes offered as a write error, and
// without a write function it would print the answer to stdout.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

AnalyticsSender::AnalyticsSender(AnalyticsQueue& queue, AnalyticsSenderOptions options)
    : queue_(queue), options_(std::move(options)) {
    // With a batch size of 0, Front would return no events and Run would take a full queue for an
    // empty one.
    options_.batchSize = std::max<size_t>(options_.batchSize, 1);
    GlobalInit();  // not thread-safe in older libcurl: done here, on the caller's thread
}

AnalyticsSender::~AnalyticsSender() { Stop(); }

void AnalyticsSender::Start() {
    if (thread_.joinable()) return;
    {
        // Resetting both flags lets a stopped sender start again, and has the new thread look at
        // the queue without a Wake.
        std::lock_guard lock(mutex_);
        stop_ = false;
        woken_ = true;
    }
    thread_ = std::thread([this] { Run(); });
}

void AnalyticsSender::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

void AnalyticsSender::Stop() {
    {
        // Set under the mutex so that the worker cannot miss the notification between testing its
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

AnalyticsSender::Status AnalyticsSender::status() {
    std::lock_guard lock(mutex_);
    return status_;
}

// libcurl calls this on the worker thread during a transfer, which is how Stop reaches a request
// in flight. It locks mutex_, so Post must be called without that lock.
int AnalyticsSender::Progress(void* self, long long, long long, long long, long long) {
    auto* sender = static_cast<AnalyticsSender*>(self);
    std::lock_guard lock(sender->mutex_);
    return sender->stop_ ? 1 : 0;  // non-zero aborts the transfer
}

bool AnalyticsSender::Post(void* handle, const std::string& body, std::string& error) {
    CURL* curl = static_cast<CURL*>(handle);
    curl_easy_setopt(curl, CURLOPT_URL, options_.endpoint.c_str());
    // libcurl keeps this pointer and does not copy the bytes, so body must stay unchanged until
    // the transfer returns.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        error = curl_easy_strerror(code);
        return false;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Redirects are not followed, so a 302 ends here as a failure and the batch stays queued.
    if (status < 200 || status > 299) {
        error = "the server answered " + std::to_string(status);
        return false;
    }
    return true;
}

void AnalyticsSender::Run() {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/x-ndjson");
    // No "Expect: 100-continue" round trip before larger batches.
    if (curl_slist* more = list ? curl_slist_append(list, "Expect:") : nullptr) list = more;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(list, &curl_slist_free_all);
    if (!curl || !headers) {
        std::lock_guard lock(mutex_);
        status_.lastError = "libcurl could not start";
        return;
    }
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // no signals from a thread that is not the main one
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.requestTimeout.count()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &DiscardBody);
    // Progress is called only with this option off; without it Stop could wait for the whole
    // request timeout.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &AnalyticsSender::Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);

    std::chrono::milliseconds retry = options_.firstRetry;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || woken_; });
            if (stop_) return;
            // Cleared before the queue is read: a Wake that comes during sending sets it again and
            // brings another look.
            woken_ = false;
        }
        // Send until the queue is empty or a batch fails.
        for (;;) {
            const AnalyticsQueue::Batch batch = queue_.Front(options_.batchSize);
            if (batch.events.empty()) {
                queue_.Remove(batch);  // only torn lines: nothing to deliver
                break;
            }
            std::string body;
            for (const std::string& event : batch.events) body.append(event).push_back('\n');
            std::string error;
            bool ok = Post(c, body, error);
            if (ok && !queue_.Remove(batch)) {
                // Delivered, but still in the file: a later run would send them again. Wait
                // before the next try at compacting it.
                ok = false;
                error = "the delivered events could not be removed from " + queue_.file().string();
            }
            std::unique_lock lock(mutex_);
            if (stop_) return;
            if (ok) {
                status_.delivered += batch.events.size();
                status_.lastError.clear();
                retry = options_.firstRetry;
                continue;
            }
            ++status_.failures;
            status_.lastError = error;
            // Back off; new events do not cut the wait short, only Stop does.
            if (wake_.wait_for(lock, retry, [this] { return stop_; })) return;
            // With the default options the waits are 1, 2, 4, 8, 16 and 32 seconds, then 60 each
            // time, as 64 is over the limit.
            retry = std::min(retry * 2, options_.longestRetry);
        }
    }
}

}  // namespace bassline
