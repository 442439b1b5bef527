#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// A TCP socket listening on 127.0.0.1 at a port the system picks (set in
// `port`); -1 when that fails.
inline int listenOnLoopback(int backlog, int& port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener, backlog) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0) {
            ::close(listener);
        }
        return -1;
    }
    port = ntohs(address.sin_port);
    return listener;
}

// A bare TCP server on 127.0.0.1 for what a real HTTP server will not do:
// it keeps each request's raw bytes (header order included), then answers
// every connection with the given bytes — garbage if asked — or, without a
// reply, holds the connection open until the server stops.
class LoopbackSocketServer {
  public:
    explicit LoopbackSocketServer(std::optional<std::string> reply)
        : reply_(std::move(reply)), listener_(listenOnLoopback(8, port_)) {
        thread_ = std::thread([this] { serve(); });
    }

    ~LoopbackSocketServer() { stop(); }

    // Closes the listener and every connection still held.
    void stop() {
        if (stopped_.exchange(true)) {
            return;
        }
        ::shutdown(listener_, SHUT_RDWR);
        {
            const std::lock_guard lock(mutex_);
            for (int connection : held_) {
                ::shutdown(connection, SHUT_RDWR);
            }
        }
        thread_.join();
        ::close(listener_);
        for (int connection : held_) {
            ::close(connection);
        }
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::vector<std::string> requests() const {
        const std::lock_guard lock(mutex_);
        return requests_;
    }
    size_t connectionCount() const { return connections_.load(); }

  private:
    void serve() {
        while (true) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            ++connections_;
            const std::string request = readRequest(connection);
            const std::lock_guard lock(mutex_);
            requests_.push_back(request);
            if (reply_ && !stopped_) {
                ::send(connection, reply_->data(), reply_->size(), MSG_NOSIGNAL);
                ::close(connection);
            } else {
                held_.push_back(connection);
            }
        }
    }

    // The head up to the blank line, then as many body bytes as Content-Length says.
    static std::string readRequest(int connection) {
        timeval timeout{5, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        std::string text;
        size_t expected = std::string::npos;
        char buffer[4096];
        while (expected == std::string::npos || text.size() < expected) {
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            text.append(buffer, size_t(got));
            const size_t headEnd = text.find("\r\n\r\n");
            if (expected == std::string::npos && headEnd != std::string::npos) {
                expected = headEnd + 4 + contentLength(text.substr(0, headEnd));
            }
        }
        return text;
    }

    static size_t contentLength(const std::string& head) {
        const std::string key = "\r\ncontent-length:";
        std::string lower = head;
        for (char& c : lower) {
            c = char(std::tolower(static_cast<unsigned char>(c)));
        }
        const size_t at = lower.find(key);
        return at == std::string::npos ? 0 : std::stoul(head.substr(at + key.size()));
    }

    const std::optional<std::string> reply_;
    int port_ = 0;  // before listener_: listening sets it
    int listener_ = -1;
    std::thread thread_;
    std::atomic<bool> stopped_{false};
    std::atomic<size_t> connections_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<int> held_;
};

}  // namespace engine
