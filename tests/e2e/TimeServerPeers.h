#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/HttpTransport.h"
#include "engine/services/MonotonicClock.h"

// The requests the game starts, each with the game's monotonic time at its
// start, and how many are still under way. Shared between a test and the
// CountingTransport the HttpClient owns; `done` comes on the transport's thread.
class RequestLog {
  public:
    void started(const std::string& url) {
        const std::lock_guard lock(mutex_);
        startedAtMs_.push_back(engine::monotonicClock().nowMs());
        urls_.push_back(url);
        mostAtOnce_ = std::max(mostAtOnce_, ++underWay_);
    }
    void finished() {
        const std::lock_guard lock(mutex_);
        --underWay_;
    }
    [[nodiscard]] std::vector<int64_t> startedAtMs() const {
        const std::lock_guard lock(mutex_);
        return startedAtMs_;
    }
    [[nodiscard]] size_t count() const {
        const std::lock_guard lock(mutex_);
        return startedAtMs_.size();
    }
    [[nodiscard]] int underWay() const {
        const std::lock_guard lock(mutex_);
        return underWay_;
    }
    [[nodiscard]] int mostAtOnce() const {
        const std::lock_guard lock(mutex_);
        return mostAtOnce_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<int64_t> startedAtMs_;
    std::vector<std::string> urls_;
    int underWay_ = 0;
    int mostAtOnce_ = 0;
};

// A real transport that reports every request to a RequestLog.
class CountingTransport : public engine::HttpTransport {
  public:
    CountingTransport(std::unique_ptr<engine::HttpTransport> inner, std::shared_ptr<RequestLog> log)
        : inner_(std::move(inner)), log_(std::move(log)) {}

    void start(Request request, Done done) override {
        log_->started(request.url);
        // Counted as finished only once the reply is on its way to the main
        // thread, so a test that sees nothing under way gets it on the next frame.
        inner_->start(std::move(request), [log = log_, done = std::move(done)](Result result) {
            done(std::move(result));
            log->finished();
        });
    }

  private:
    std::unique_ptr<engine::HttpTransport> inner_;
    std::shared_ptr<RequestLog> log_;
};

// A loopback port on which nothing listens: bound once to learn a free port,
// then closed, so a connection there is refused.
inline int refusingLoopbackPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(probe);
    return port;
}
