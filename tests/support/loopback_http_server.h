#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: records the body of every POST and answers with a
// chosen status. It serves from a thread of its own until stopped (or destroyed); it can be
// started again on the same port, as a server that went down and came back.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bassline::test {

class LoopbackHttpServer {
public:
    LoopbackHttpServer() = default;
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Listens on `port` (0: one the system picks). Returns the port.
    uint16_t Start(uint16_t port = 0);
    void Stop();
    uint16_t port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }

    // The status of the following answers (200 unless set).
    void SetStatus(int status) { status_ = status; }
    // Holds every request without answering until Stop (a server that hangs).
    void SetHang(bool hang) { hang_ = hang; }

    std::vector<std::string> bodies();
    // The JSON lines of every body, in order of arrival.
    std::vector<std::string> lines();
    int requests() const { return requests_; }
    // Waits until `done()` holds, checking every 10 ms, for at most `limit`; returns done().
    static bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20));

private:
    void Serve(int listener);
    void Answer(int client);

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> status_{200};
    std::atomic<bool> hang_{false};
    std::atomic<int> requests_{0};
    uint16_t port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> bodies_;
};

// A port nothing listens on (taken from the system, then let go).
uint16_t UnusedLoopbackPort();

}  // namespace bassline::test
