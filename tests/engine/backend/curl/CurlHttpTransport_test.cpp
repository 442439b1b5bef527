/*
 * Sends real requests through curl to servers on the loopback address and checks what comes back.
 * A cpp-httplib server gives well-formed answers, plain or over TLS, while a raw socket server
 * records the request bytes, sends garbage or stays silent. Most tests go through the HttpClient,
 * whose replies arrive only while frames run, so they pump the director until a reply is there.
 * The last test uses the transport directly, to destroy it in the middle of a request.
 */
#include "engine/backend/curl/CurlHttpTransport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "CurlClientTest.h"
#include "LoopbackSocketServer.h"
#include "TestCertificates.h"
#include "engine/app/Director.h"
#include "engine/services/HttpClient.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A cpp-httplib server (plain or TLS) on 127.0.0.1, listening on its own thread.
template <typename Server>
class RunningServer {
  public:
    // The arguments go straight to the server's constructor: none for a plain server, the
    // certificate and key files for a TLS one. The routes are set before the thread starts, so it
    // never serves without them.
    template <typename... Args>
    explicit RunningServer(Args&&... args) : server(std::forward<Args>(args)...) {
        server.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("nope", "text/plain");
        });
        server.Get("/binary", [](const httplib::Request&, httplib::Response& response) {
            // The length is given because the body starts with a zero byte; without it the string
            // would end there and be empty.
            response.set_content(std::string("\x00\xff\x01{not json", 11), "application/json");
        });
        // One request a connection: stopping need not wait out curl's kept-alive ones.
        server.set_keep_alive_max_count(1);
        // Binding happens here and not on the thread, so the port is known by the time the
        // constructor returns and url() can be used at once.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~RunningServer() {
        // Stopping makes listen_after_bind() return, which lets the join finish. Without the join,
        // destroying a thread that is still joinable would end the program.
        server.stop();
        thread.join();
    }

    std::string url(const std::string& scheme, const std::string& path) const {
        return scheme + "://127.0.0.1:" + std::to_string(port) + path;
    }

    Server server;
    int port = 0;
    std::thread thread;
};

class CurlHttpTransportTest : public CurlClientTest {
  protected:
    // Default options name no authority of the tests' own. A test that needs other options calls
    // useTransport() again before it sends.
    void SetUp() override { useTransport({}); }
};

TEST_F(CurlHttpTransportTest, AGetDeliversStatusBodyAndTagOnTheMainThread) {
    RunningServer<httplib::Server> server;
    std::vector<RefPtr<HttpResponse>> replies;
    std::thread::id replyThread;
    auto request = makeRequest(server.url("http", "/hello"), "greeting", replies);
    // Replaces the callback set by makeRequest() with one that also notes the thread it runs on,
    // to be compared with the test's own thread.
    request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
        replyThread = std::this_thread::get_id();
        replies.emplace_back(response);
    });
    HttpClient::getInstance()->send(request.get());
    ASSERT_TRUE(runFramesUntil([&replies] { return !replies.empty(); }));

    const HttpResponse& reply = *replies.front();
    EXPECT_TRUE(reply.isSucceed());
    EXPECT_EQ(reply.getResponseCode(), 200);
    EXPECT_EQ(reply.getResponseDataString(), "hello");
    EXPECT_EQ(reply.getHttpRequest()->getTag(), "greeting");
    EXPECT_EQ(replyThread, std::this_thread::get_id());
}

TEST_F(CurlHttpTransportTest, APostSendsItsBodyAndItsHeadersInTheGivenOrder) {
    // A raw socket server is used here because the test needs the request exactly as it went over
    // the wire.
    LoopbackSocketServer server(
        std::string("HTTP/1.1 201 Created\r\nContent-Length: 5\r\n\r\nsaved"));
    std::vector<RefPtr<HttpResponse>> replies;
    auto request = makeRequest(server.url("/save"), "save", replies);
    request->setRequestType(HttpRequest::Type::POST);
    request->setHeaders({"X-Zeta: last letter", "Content-Type: application/json", "X-Alpha: 1"});
    const std::string body = R"({"coins":120,"name":"Colmena ñ"})";
    request->setRequestData(body);
    HttpClient::getInstance()->send(request.get());
    ASSERT_TRUE(runFramesUntil([&replies] { return !replies.empty(); }));

    EXPECT_TRUE(replies.front()->isSucceed());
    EXPECT_EQ(replies.front()->getResponseCode(), 201);
    EXPECT_EQ(replies.front()->getResponseDataString(), "saved");
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string raw = server.requests().front();
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(raw.rfind("POST /save HTTP/1.1\r\n", 0), 0u) << raw;
    // The leading line break ties each match to the start of a header line. The headers are
    // deliberately not in alphabetical order, so sorting them would fail the comparisons below.
    const size_t zeta = raw.find("\r\nX-Zeta: last letter\r\n");
    const size_t type = raw.find("\r\nContent-Type: application/json\r\n");
    const size_t alpha = raw.find("\r\nX-Alpha: 1\r\n");
    ASSERT_NE(zeta, std::string::npos) << raw;
    ASSERT_NE(type, std::string::npos) << raw;
    ASSERT_NE(alpha, std::string::npos) << raw;
    EXPECT_LT(zeta, type);
    EXPECT_LT(type, alpha);
    // The body must be the last thing sent. Sizes count bytes, so the "ñ", two bytes in UTF-8,
    // also has to arrive unchanged.
    EXPECT_EQ(raw.substr(raw.size() - body.size()), body);
}

TEST_F(CurlHttpTransportTest, AnErrorStatusIsAnAnswerThatDidNotSucceed) {
    RunningServer<httplib::Server> server;
    const RefPtr<HttpResponse> reply = get(server.url("http", "/missing"));
    ASSERT_NE(reply, nullptr);
    // A 404 counts as a failure but keeps its code and body. When no valid answer came at all, the
    // code is 0 and the error message tells why.
    EXPECT_FALSE(reply->isSucceed());
    EXPECT_EQ(reply->getResponseCode(), 404);
    EXPECT_EQ(reply->getResponseDataString(), "nope");
}

TEST_F(CurlHttpTransportTest, AGarbageBodyArrivesByteForByte) {
    RunningServer<httplib::Server> server;
    const RefPtr<HttpResponse> reply = get(server.url("http", "/binary"));
    ASSERT_NE(reply, nullptr);
    EXPECT_TRUE(reply->isSucceed());
    EXPECT_EQ(reply->getResponseDataString(), std::string("\x00\xff\x01{not json", 11));
}

TEST_F(CurlHttpTransportTest, AGarbageReplyFailsWithoutAnAnswer) {
    LoopbackSocketServer server(std::string("\x16\x03garbage, not HTTP\r\n\r\n\xff\xfe", 24));
    const RefPtr<HttpResponse> reply = get(server.url("/time"));
    ASSERT_NE(reply, nullptr);
    EXPECT_FALSE(reply->isSucceed());
    EXPECT_EQ(reply->getResponseCode(), 0);
    EXPECT_FALSE(reply->getErrorMessage().empty());
}

TEST_F(CurlHttpTransportTest, ARefusedConnectionFails) {
    int closedPort = 0;
    {
        // Opens a server only to learn a free port. It is gone at the end of the scope, so nobody
        // listens there when the request is sent.
        LoopbackSocketServer gone(std::string("HTTP/1.1 200 OK\r\n\r\n"));
        closedPort = gone.port();
    }
    const RefPtr<HttpResponse> reply =
        get("http://127.0.0.1:" + std::to_string(closedPort) + "/time");
    ASSERT_NE(reply, nullptr);
    EXPECT_FALSE(reply->isSucceed());
    EXPECT_EQ(reply->getResponseCode(), 0);
    // Leaving out the first letter accepts both "Connect" and "connect".
    EXPECT_NE(reply->getErrorMessage().find("onnect"), std::string::npos)
        << reply->getErrorMessage();
}

TEST_F(CurlHttpTransportTest, AServerThatNeverAnswersTimesOut) {
    LoopbackSocketServer silent(std::nullopt);
    // One second is far below the 20 s that get() waits, so the transport's timeout ends the wait
    // and not the test's.
    HttpClient::getInstance()->setTimeoutForRead(1);
    const RefPtr<HttpResponse> reply = get(silent.url("/time"));
    ASSERT_NE(reply, nullptr);
    EXPECT_FALSE(reply->isSucceed());
    EXPECT_EQ(reply->getResponseCode(), 0);
    EXPECT_NE(reply->getErrorMessage().find("timed out"), std::string::npos)
        << reply->getErrorMessage();
}

TEST_F(CurlHttpTransportTest, ASendNowOvertakesAQueuedRequestStillUnderWay) {
    LoopbackSocketServer slow(std::nullopt);
    RunningServer<httplib::Server> fast;
    std::vector<RefPtr<HttpResponse>> replies;
    HttpClient* client = HttpClient::getInstance();
    // The first request gets no answer and holds up the queue, so the second cannot start although
    // its server is ready. The immediate one does not wait in that queue.
    client->send(makeRequest(slow.url("/slow"), "queued", replies).get());
    client->send(makeRequest(fast.url("http", "/hello"), "queued behind", replies).get());
    client->sendImmediate(makeRequest(fast.url("http", "/hello"), "now", replies).get());
    ASSERT_TRUE(runFramesUntil([&replies] { return !replies.empty(); }));
    EXPECT_EQ(replies.front()->getHttpRequest()->getTag(), "now");
    EXPECT_TRUE(replies.front()->isSucceed());

    // Ends the stuck connection: the first request fails, which frees the queue for the one behind
    // it.
    slow.stop();
    ASSERT_TRUE(runFramesUntil([&replies] { return replies.size() == 3; }));
    EXPECT_EQ(replies[1]->getHttpRequest()->getTag(), "queued");
    EXPECT_FALSE(replies[1]->isSucceed());
    EXPECT_EQ(replies[2]->getHttpRequest()->getTag(), "queued behind");
    EXPECT_TRUE(replies[2]->isSucceed());
}

TEST_F(CurlHttpTransportTest, HttpsIsVerifiedAgainstTheConfiguredAuthority) {
    const TestCertificates certificates;
    ASSERT_TRUE(certificates.isMade());
    RunningServer<httplib::SSLServer> server(certificates.serverCertFile().c_str(),
                                             certificates.serverKeyFile().c_str());
    // Takes the place of the transport from SetUp(), now with the authority that signed the
    // server's certificate.
    useTransport({certificates.caFile()});
    const RefPtr<HttpResponse> reply = get(server.url("https", "/hello"));
    ASSERT_NE(reply, nullptr);
    EXPECT_TRUE(reply->isSucceed()) << reply->getErrorMessage();
    EXPECT_EQ(reply->getResponseDataString(), "hello");
}

TEST_F(CurlHttpTransportTest, HttpsFromAnUnknownAuthorityIsRefused) {
    const TestCertificates certificates;
    ASSERT_TRUE(certificates.isMade());
    RunningServer<httplib::SSLServer> server(certificates.serverCertFile().c_str(),
                                             certificates.serverKeyFile().c_str());
    // The same kind of server as above, but the transport from SetUp() does not know its
    // authority. The request fails before any HTTP status arrives, hence code 0.
    const RefPtr<HttpResponse> reply = get(server.url("https", "/hello"));
    ASSERT_NE(reply, nullptr);
    EXPECT_FALSE(reply->isSucceed());
    EXPECT_EQ(reply->getResponseCode(), 0);
    EXPECT_NE(reply->getErrorMessage().find("certificate"), std::string::npos)
        << reply->getErrorMessage();
}

TEST(CurlHttpTransportLifetimeTest, DestroyingItDropsRequestsUnderWayWithoutAWord) {
    LoopbackSocketServer silent(std::nullopt);
    // Declared outside the inner scope because the callback refers to it, and atomic because the
    // callback could come from another thread.
    std::atomic<bool> called{false};
    {
        CurlHttpTransport transport;
        HttpTransport::Request request;
        request.url = silent.url("/time");
        transport.start(request, [&called](HttpTransport::Result) { called = true; });
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        // Waits until the server has seen the connection, so the transport is destroyed with a
        // request really under way and not before it began. The deadline keeps a failed connection
        // from hanging the test.
        while (silent.connectionCount() == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_EQ(silent.connectionCount(), 1u);
    }
    // The connection is closed only after the transport is gone, so its end must not reach the
    // callback either.
    silent.stop();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine
