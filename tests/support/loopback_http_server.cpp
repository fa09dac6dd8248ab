/*
 * Serves HTTP from one background thread. Start opens the listener on the caller's thread, so a
 * failed bind throws there, and hands it to Serve, which accepts one connection at a time and
 * passes it to Answer. Both poll in slices of 10 ms, so the flag set by Stop is noticed soon and
 * its join returns. Recorded bodies are shared with the test's thread under the mutex; the flags
 * and the request count are atomics.
 */
#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace bassline::test {
namespace {

int OpenListener(uint16_t port, uint16_t& bound) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno));
    }
    // With port 0 the number is known only after bind, so it is read back from the socket.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    bound = ntohs(addr.sin_port);
    return fd;
}

bool Readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

}  // namespace

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

uint16_t LoopbackHttpServer::Start(uint16_t port) {
    Stop();
    const int listener = OpenListener(port, port_);
    // Cleared only after Stop has joined the previous thread; cleared earlier, that thread could
    // miss the stop and keep its listener open.
    stop_ = false;
    thread_ = std::thread([this, listener] { Serve(listener); });
    return port_;
}

void LoopbackHttpServer::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void LoopbackHttpServer::Serve(int listener) {
    while (!stop_) {
        if (!Readable(listener, 10)) continue;
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        Answer(client);
        ::close(client);
    }
    ::close(listener);
}

// One request per connection; the answer closes it.
void LoopbackHttpServer::Answer(int client) {
    std::string request;
    size_t bodyStart = std::string::npos;
    size_t length = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
        // With headers ending at byte 80, bodyStart is 84; a Content-Length of 20 makes the
        // request complete at 104 bytes.
        if (bodyStart != std::string::npos && request.size() >= bodyStart + length) break;
        if (!Readable(client, 10)) continue;
        char chunk[4096];
        const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
        if (got <= 0) return;
        request.append(chunk, static_cast<size_t>(got));
        if (bodyStart == std::string::npos) {
            const size_t end = request.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            bodyStart = end + 4;
            std::string head = request.substr(0, end);
            // Header names may come in any case, so a lowered copy of the head is searched; the
            // body keeps its bytes.
            for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (const size_t at = head.find("content-length:"); at != std::string::npos)
                length = std::stoul(head.substr(at + 15));
        }
    }
    if (bodyStart == std::string::npos || request.size() < bodyStart + length) return;
    // Counted before the hang and the status are looked at, so held and refused requests count
    // too, but incomplete ones do not.
    ++requests_;
    if (hang_) {
        while (!stop_) Readable(client, 10);
        return;
    }
    // Read once, so that recording and answer agree even when SetStatus is called in between.
    const int status = status_;
    // Only accepted bodies are recorded: one refused with 500 and sent again under 200 appears
    // once.
    if (status >= 200 && status < 300) {
        std::lock_guard lock(mutex_);
        bodies_.push_back(request.substr(bodyStart, length));
    }
    const std::string answer = "HTTP/1.1 " + std::to_string(status) + " Test\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
}

std::vector<std::string> LoopbackHttpServer::bodies() {
    std::lock_guard lock(mutex_);
    return bodies_;
}

std::vector<std::string> LoopbackHttpServer::lines() {
    std::vector<std::string> out;
    for (const std::string& body : bodies()) {
        size_t start = 0;
        while (start < body.size()) {
            size_t end = body.find('\n', start);
            if (end == std::string::npos) end = body.size();
            // Empty lines are skipped: "a\n\nb" gives "a" and "b", and a last line needs no
            // newline.
            if (end > start) out.push_back(body.substr(start, end - start));
            start = end + 1;
        }
    }
    return out;
}

bool LoopbackHttpServer::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Asked once more, so a condition that came true during the last sleep still counts.
    return done();
}

uint16_t UnusedLoopbackPort() {
    uint16_t port = 0;
    ::close(OpenListener(0, port));
    return port;
}

}  // namespace bassline::test
