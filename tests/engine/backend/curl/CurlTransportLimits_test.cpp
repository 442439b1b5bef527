// What the curl transport does against servers that take too much: a reply
// body over the cap ends the transfer and fails the request, a server that
// drips or never answers is cut off at the total timeout, one that never
// accepts at the connect timeout, whatever the request asked for.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CurlClientTest.h"
#include "LoopbackSocketServer.h"
#include "engine/app/Director.h"
#include "engine/backend/curl/CurlHttpTransport.h"
#include "engine/services/HttpClient.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A TCP server on 127.0.0.1 for one connection at a time: it reads the request
// head, sends `head`, then `bodyBytes` bytes ('x') in chunks, `pause` after
// each, until they are sent or the client goes. It counts what it sent.
class StreamingServer {
  public:
    StreamingServer(std::string head, size_t bodyBytes, size_t chunk,
                    std::chrono::milliseconds pause)
        : head_(std::move(head)),
          bodyBytes_(bodyBytes),
          chunk_(chunk),
          pause_(pause),
          listener_(listenOnLoopback(4, port_)) {
        thread_ = std::thread([this] { serve(); });
    }
    ~StreamingServer() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    StreamingServer(const StreamingServer&) = delete;
    StreamingServer& operator=(const StreamingServer&) = delete;

    [[nodiscard]] std::string url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/time";
    }
    [[nodiscard]] size_t bodyBytesSent() const { return sent_.load(); }

  private:
    void serve() {
        for (;;) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            char buffer[4096];
            std::string request;
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    break;
                }
                request.append(buffer, size_t(got));
            }
            ::send(connection, head_.data(), head_.size(), MSG_NOSIGNAL);
            const std::string bytes(chunk_, 'x');
            for (size_t left = bodyBytes_; left > 0 && !stopping_;) {
                const ssize_t put =
                    ::send(connection, bytes.data(), std::min(left, bytes.size()), MSG_NOSIGNAL);
                if (put <= 0) {
                    break;
                }
                sent_ += size_t(put);
                left -= size_t(put);
                std::this_thread::sleep_for(pause_);
            }
            ::close(connection);
        }
    }

    const std::string head_;
    const size_t bodyBytes_;
    const size_t chunk_;
    const std::chrono::milliseconds pause_;
    int port_ = 0;  // before listener_: listening sets it
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<size_t> sent_{0};
    std::thread thread_;
};

std::string okHead(const std::string& contentLength) {
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";
    if (!contentLength.empty()) {
        head += "Content-Length: " + contentLength + "\r\n";
    }
    return head + "\r\n";
}

using CurlTransportLimitsTest = CurlClientTest;

constexpr size_t kMiB = 1024 * 1024;

struct BodyCase {
    const char* name;
    size_t bodyBytes;
    bool announced;  // Content-Length sent
    bool succeeds;
};

class ReplyBody : public CurlTransportLimitsTest, public testing::WithParamInterface<BodyCase> {};

TEST_P(ReplyBody, OverTheCapEndsTheTransferAndFails) {
    const BodyCase& test = GetParam();
    useTransport({});
    StreamingServer server(okHead(test.announced ? std::to_string(test.bodyBytes) : ""),
                           test.bodyBytes, 64 * 1024, 0ms);
    const RefPtr<HttpResponse> reply = get(server.url());
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->isSucceed(), test.succeeds) << reply->getErrorMessage();
    if (test.succeeds) {
        EXPECT_EQ(reply->getResponseData().size(), test.bodyBytes);
    } else {
        EXPECT_TRUE(reply->getResponseData().empty());
        EXPECT_NE(reply->getErrorMessage().find("1 MiB"), std::string::npos)
            << reply->getErrorMessage();
        // A gigabyte is given up long before its end (a smaller body may sit
        // whole in the socket buffers by the time curl says no).
        if (test.bodyBytes > 64 * kMiB) {
            EXPECT_LT(server.bodyBytesSent(), 64 * kMiB);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReplyBody,
                         testing::Values(BodyCase{"ExactlyTheCap", kMiB, true, true},
                                         BodyCase{"AnnouncedOver", kMiB + 1, true, false},
                                         BodyCase{"AGigabyteAnnounced", 1024 * kMiB, true, false},
                                         // A body that just keeps coming, with no length said.
                                         BodyCase{"AGigabyteUnannounced", 1024 * kMiB, false,
                                                  false}),
                         [](const auto& test) { return std::string(test.param.name); });

// The request asks for no limit at all (0); the transport's ceiling holds.
TEST_F(CurlTransportLimitsTest, ADrippingServerIsCutOffAtTheTotalTimeout) {
    CurlHttpTransport::Options options;
    options.maxTotalTimeoutSec = 1;
    useTransport(options);
    HttpClient::getInstance()->setTimeoutForRead(0);
    StreamingServer dripping(okHead("100000"), 100000, 1, 100ms);
    const auto start = std::chrono::steady_clock::now();
    const RefPtr<HttpResponse> reply = get(dripping.url());
    ASSERT_NE(reply, nullptr);
    EXPECT_FALSE(reply->isSucceed());
    EXPECT_NE(reply->getErrorMessage().find("timed out"), std::string::npos)
        << reply->getErrorMessage();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s) << "bounded by the ceiling, not 0";
}

// A listener whose queue is full: the kernel drops further connection
// attempts, so connecting never completes.
TEST_F(CurlTransportLimitsTest, AServerThatNeverAcceptsIsCutOffAtTheConnectTimeout) {
    int port = 0;
    const int listener = listenOnLoopback(0, port);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    const socklen_t length = sizeof address;
    std::vector<int> waiting;
    for (int i = 0; i < 4; ++i) {
        const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(client, reinterpret_cast<sockaddr*>(&address), length);
        waiting.push_back(client);
    }
    std::this_thread::sleep_for(100ms);

    CurlHttpTransport::Options options;
    options.maxConnectTimeoutSec = 1;
    useTransport(options);
    HttpClient::getInstance()->setTimeoutForConnect(0);
    HttpClient::getInstance()->setTimeoutForRead(0);
    const RefPtr<HttpResponse> reply = get("http://127.0.0.1:" + std::to_string(port) + "/time");
    ASSERT_NE(reply, nullptr);
    EXPECT_FALSE(reply->isSucceed());
    EXPECT_EQ(reply->getResponseCode(), 0);
    EXPECT_NE(reply->getErrorMessage().find("onnect"), std::string::npos)
        << reply->getErrorMessage();
    for (const int client : waiting) {
        ::close(client);
    }
    ::close(listener);
}

}  // namespace
}  // namespace engine
