/*
 * Checks the order and timing of HTTP requests and replies, with a fake transport in place of the
 * network. Requests go to the transport either through a queue, one at a time, or immediately; the
 * test then answers or fails them by tag. Replies are held until the scheduler's next update,
 * which frame() stands for, and only then reach the callbacks. The fixture's callback stores each
 * reply in a list for comparison.
 */
#include "engine/services/HttpClient.h"

#include <gtest/gtest.h>

#include "engine/backend/headless/FakeHttpTransport.h"
#include "engine/scheduler/Scheduler.h"

#include <thread>

namespace engine {
namespace {

// What a callback saw, flattened into one comparable value. A request that got no answer shows
// code 0 and an empty body.
struct Reply {
    std::string tag;
    bool succeeded;
    int code;
    std::string body;
    bool operator==(const Reply&) const = default;
    // GoogleTest finds this by name and uses it to print readable replies when a comparison fails.
    friend void PrintTo(const Reply& r, std::ostream* out) {
        *out << "{" << r.tag << ", " << r.succeeded << ", " << r.code << ", " << r.body << "}";
    }
};

class HttpClientTest : public testing::Test {
  protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeHttpTransport>();
        // The client takes ownership, so this plain pointer holds only until the transport is
        // replaced or the client destroyed.
        transport = fake.get();
        client().setTransport(std::move(fake));
        client().setScheduler(&scheduler);
    }
    // Runs before the fixture's members go, so the client never outlives the scheduler it was
    // given.
    void TearDown() override { HttpClient::destroyInstance(); }

    static HttpClient& client() { return *HttpClient::getInstance(); }

    RefPtr<HttpRequest> request(const std::string& tag) {
        auto r = HttpRequest::create();
        r->setUrl("https://time.example/" + tag);
        r->setTag(tag);
        // Tests that need other behaviour set their own callback over this one.
        r->setResponseCallback([this](HttpClient* from, HttpResponse* response) {
            EXPECT_EQ(from, &client());
            replies.push_back({response->getHttpRequest()->getTag(), response->isSucceed(),
                               response->getResponseCode(), response->getResponseDataString()});
        });
        return r;
    }

    std::vector<std::string> pendingTags() const {
        std::vector<std::string> tags;
        for (const auto& pending : transport->pending()) {
            tags.push_back(pending.tag);
        }
        return tags;
    }

    void frame() { scheduler.update(1.0f / 60.0f); }

    Scheduler scheduler;
    FakeHttpTransport* transport = nullptr;
    std::vector<Reply> replies;
};

TEST_F(HttpClientTest, QueuedRequestsGoOutOneAtATimeInOrder) {
    client().send(request("a"));
    client().send(request("b"));
    client().send(request("c"));
    EXPECT_EQ(pendingTags(), (std::vector<std::string>{"a"}));

    transport->respond("a", 200, "A");
    // An answer alone does not free the queue: b starts only once the reply to a has been
    // delivered in a frame.
    EXPECT_EQ(pendingTags(), std::vector<std::string>{});
    frame();
    EXPECT_EQ(replies, (std::vector<Reply>{{"a", true, 200, "A"}}));
    EXPECT_EQ(pendingTags(), (std::vector<std::string>{"b"}));

    // A failed request must not block the queue either; after its delivery c goes out.
    transport->fail("b");
    frame();
    transport->respond("c", 200, "C");
    frame();
    EXPECT_EQ(replies, (std::vector<Reply>{
                           {"a", true, 200, "A"}, {"b", false, 0, ""}, {"c", true, 200, "C"}}));
}

TEST_F(HttpClientTest, ImmediateRequestsBypassTheQueue) {
    client().send(request("queued 1"));
    client().send(request("queued 2"));
    client().sendImmediate(request("GET Time"));
    client().sendImmediate(request("second immediate"));
    // The second queued request is held back, while both immediate ones start although the queue
    // is busy.
    EXPECT_EQ(pendingTags(),
              (std::vector<std::string>{"queued 1", "GET Time", "second immediate"}));

    transport->respond("second immediate", 200, "2");
    transport->respond("GET Time", 200, "{\"dateString\":\"1531267200\"}");
    frame();
    // Replies come in the order they were answered, not the order they were sent.
    EXPECT_EQ(replies,
              (std::vector<Reply>{{"second immediate", true, 200, "2"},
                                  {"GET Time", true, 200, "{\"dateString\":\"1531267200\"}"}}));
    EXPECT_EQ(pendingTags(), (std::vector<std::string>{"queued 1"}));
}

// A caller that asks first keeps one request per purpose under way.
TEST_F(HttpClientTest, ARequestIsUnderWayFromItsStartUntilItsReplyIsDelivered) {
    client().send(request("save"));
    client().send(request("queued save"));
    client().sendImmediate(request("page"));
    EXPECT_TRUE(client().isUnderWay("save"));
    EXPECT_TRUE(client().isUnderWay("queued save")) << "waiting in the queue counts";
    EXPECT_TRUE(client().isUnderWay("page"));
    EXPECT_FALSE(client().isUnderWay("GET Time"));

    transport->respond("page", 200, "<html/>");
    // Counting it until delivery matters to a caller that checks first: otherwise it could send a
    // second request before handling the first reply.
    EXPECT_TRUE(client().isUnderWay("page")) << "answered, but not delivered yet";
    frame();
    EXPECT_FALSE(client().isUnderWay("page"));
    transport->fail("save");
    frame();
    EXPECT_FALSE(client().isUnderWay("save"));
    EXPECT_TRUE(client().isUnderWay("queued save"));
}

TEST_F(HttpClientTest, RepliesArriveOnlyWithTheNextFrame) {
    client().sendImmediate(request("t"));
    transport->respond("t", 200, "body");
    EXPECT_TRUE(replies.empty());
    frame();
    EXPECT_EQ(replies.size(), 1u);
}

// Completes every request from a thread of its own, as the curl transport does.
class WorkerThreadTransport : public HttpTransport {
  public:
    // A std::thread destroyed while still joinable ends the program, so the workers are joined
    // first.
    ~WorkerThreadTransport() override { join(); }
    void start(Request request, Done done) override {
        // Both values are captured by copy, because start() returns while the thread may still be
        // running.
        workers_.emplace_back([request, done] {
            Result result;
            result.answered = true;
            result.responseCode = 200;
            result.data.assign(request.url.begin(), request.url.end());
            done(std::move(result));
        });
    }
    void join() {
        for (std::thread& worker : workers_) {
            worker.join();
        }
        // Emptied so that a second join, such as the one from the destructor, finds no finished
        // threads to join again.
        workers_.clear();
    }

  private:
    std::vector<std::thread> workers_;
};

TEST_F(HttpClientTest, RepliesFromAWorkerThreadAreDeliveredOnTheMainThread) {
    auto worker = std::make_unique<WorkerThreadTransport>();
    WorkerThreadTransport* transportThread = worker.get();
    // This replaces the fake, so the fixture's transport pointer must not be used in the rest of
    // the test.
    client().setTransport(std::move(worker));
    std::vector<std::thread::id> callbackThreads;
    for (const char* tag : {"one", "two", "three"}) {
        auto r = request(tag);
        r->setResponseCallback([&callbackThreads](HttpClient*, HttpResponse* response) {
            EXPECT_TRUE(response->isSucceed());
            // No lock is needed as long as callbacks run on the main thread, which is what the
            // test checks.
            callbackThreads.push_back(std::this_thread::get_id());
        });
        client().sendImmediate(r);
    }
    // After the join all three replies have been handed over, so the empty list shows that they
    // wait for the frame and are not merely slow.
    transportThread->join();
    EXPECT_TRUE(callbackThreads.empty());
    frame();
    EXPECT_EQ(callbackThreads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

TEST_F(HttpClientTest, NonSuccessStatusIsAFailureWithItsCode) {
    client().sendImmediate(request("t"));
    transport->respond("t", 503, "busy");
    frame();
    // The transport did answer, so the code and the body are kept even though the request counts
    // as failed.
    EXPECT_EQ(replies, (std::vector<Reply>{{"t", false, 503, "busy"}}));
}

TEST_F(HttpClientTest, WithoutTransportRequestsFailOnTheNextFrame) {
    client().setTransport(nullptr);
    client().send(request("queued 1"));
    client().send(request("queued 2"));
    client().sendImmediate(request("now"));
    EXPECT_TRUE(replies.empty());
    frame();
    // The queue keeps its pace without a transport: the first queued request and the immediate one
    // fail in this frame, the second queued one in the next.
    EXPECT_EQ(replies, (std::vector<Reply>{{"queued 1", false, 0, ""}, {"now", false, 0, ""}}));
    frame();
    EXPECT_EQ(replies.back(), (Reply{"queued 2", false, 0, ""}));
}

TEST_F(HttpClientTest, ReplacingTheTransportFailsWhatWasUnderWay) {
    client().send(request("queued"));
    client().sendImmediate(request("now"));
    // Both requests had started on the old transport, which can no longer answer them. They are
    // failed rather than lost, and their callbacks still wait for the frame.
    client().setTransport(std::make_unique<FakeHttpTransport>());
    frame();
    EXPECT_EQ(replies, (std::vector<Reply>{{"queued", false, 0, ""}, {"now", false, 0, ""}}));
}

TEST_F(HttpClientTest, ACallbackMaySendAgain) {
    auto retry = request("GET Time");
    retry->setResponseCallback([this](HttpClient* from, HttpResponse* response) {
        replies.push_back({"retry", response->isSucceed(), 0, ""});
        // Sends from inside a delivery, so the client must allow new requests while it is handing
        // out replies. The new one carries the fixture's callback, not this one, so it does not
        // repeat itself.
        from->sendImmediate(request("GET Time"));
    });
    client().sendImmediate(retry);
    transport->fail("GET Time");
    frame();
    EXPECT_EQ(pendingTags(), (std::vector<std::string>{"GET Time"}));
}

TEST_F(HttpClientTest, RepliesAfterTheClientIsGoneAreDropped) {
    client().sendImmediate(request("t"));
    transport->respond("t", 200, "late");
    // The reply is already waiting when the client goes, and the scheduler lives on. The next
    // update must neither call the callback nor touch the destroyed client.
    HttpClient::destroyInstance();
    frame();
    EXPECT_TRUE(replies.empty());
}

TEST_F(HttpClientTest, TransportSeesTheWholeRequest) {
    // The timeouts are set on the client, not on the request, and have to be in place before
    // sending to be copied along with it.
    client().setTimeoutForConnect(5);
    client().setTimeoutForRead(7);
    auto r = request("POST");
    r->setRequestType(HttpRequest::Type::POST);
    r->setHeaders({"Content-Type: application/json", "Authorization: Basic dTpw"});
    r->setRequestData("{\"fb_id\":\"1\"}");
    client().send(r);

    // The queue was empty, so the request reaches the transport at once, with no frame in between.
    ASSERT_EQ(transport->started().size(), 1u);
    const HttpTransport::Request& sent = transport->started()[0];
    EXPECT_EQ(sent.type, HttpRequest::Type::POST);
    EXPECT_EQ(sent.url, "https://time.example/POST");
    EXPECT_EQ(sent.headers, (std::vector<std::string>{"Content-Type: application/json",
                                                      "Authorization: Basic dTpw"}));
    EXPECT_EQ(std::string(sent.body.begin(), sent.body.end()), "{\"fb_id\":\"1\"}");
    EXPECT_EQ(sent.connectTimeoutSec, 5);
    EXPECT_EQ(sent.readTimeoutSec, 7);
}

}  // namespace
}  // namespace engine
