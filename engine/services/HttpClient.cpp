/*
 * Sends requests and brings their replies back to the main thread. Both ways of sending end in
 * Impl::start(), which files the request under a new id and hands a plain copy to the transport.
 * The reply is posted to a scheduler, where finish() takes the entry out by its id, runs the
 * callback and lets the next queued request go. Posted work holds only a weak pointer to Impl, so
 * once the client is gone it finds nothing to do.
 */
#include "engine/services/HttpClient.h"

#include <algorithm>
#include <deque>
#include <map>

#include "engine/app/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {

std::unique_ptr<HttpClient>& instanceSlot() {
    static std::unique_ptr<HttpClient> instance;
    return instance;
}

// Leaves `answered` false, so finish() reports the request with code 0.
HttpTransport::Result failure(std::string message) {
    HttpTransport::Result result;
    result.errorMessage = std::move(message);
    return result;
}

}  // namespace

// Must be owned by a shared_ptr, since start() and finish() take weak and shared pointers to it
// from itself.
struct HttpClient::Impl : std::enable_shared_from_this<Impl> {
    // Keeps the request alive until its reply is handled; `queued` tells finish() whether that
    // reply frees the queue.
    struct UnderWay {
        RefPtr<HttpRequest> request;
        bool queued = false;
    };

    explicit Impl(HttpClient* ownerClient) : owner(ownerClient) {}

    // The one place that knows how work reaches the main thread.
    Scheduler& mainThreadScheduler() const {
        return scheduler ? *scheduler : *Director::getInstance()->getScheduler();
    }

    void start(HttpRequest* request, bool queued) {
        const uint64_t id = nextId++;
        // Filed before the transport is called, so the entry exists however early the reply comes.
        underWay[id] = {request, queued};
        // The "or" keeps an immediate request from clearing the mark of a queued one still under
        // way.
        queueBusy = queueBusy || queued;
        // The transport may call this on its own thread: it touches nothing but
        // the scheduler's queue.
        auto deliver = [target = &mainThreadScheduler(), self = weak_from_this(),
                        id](HttpTransport::Result result) {
            postFinish(*target, self, id, std::move(result));
        };
        if (!transport) {
            // Goes through the scheduler like a real reply, so this failure takes the same path to
            // the callback.
            deliver(failure("no HTTP transport"));
            return;
        }
        HttpTransport::Request copy{request->getRequestType(),
                                    request->getUrl(),
                                    request->getHeaders(),
                                    request->getRequestData(),
                                    request->getTag(),
                                    connectTimeoutSec,
                                    readTimeoutSec};
        transport->start(std::move(copy), std::move(deliver));
    }

    void startNextQueued() {
        if (queueBusy || waiting.empty()) {
            return;
        }
        // Holds its own reference, because pop_front() destroys the queue's entry before start()
        // has filed the request.
        RefPtr<HttpRequest> next = std::move(waiting.front());
        waiting.pop_front();
        start(next.get(), true);
    }

    // Static, so that it reads no member of Impl while it may be on the transport's thread. The
    // weak pointer is locked only inside the posted function.
    static void postFinish(Scheduler& target, std::weak_ptr<Impl> self, uint64_t id,
                           HttpTransport::Result result) {
        target.performFunctionInMainThread(
            [self = std::move(self), id, result = std::move(result)]() mutable {
                if (auto impl = self.lock()) {
                    impl->finish(id, std::move(result));
                }
            });
    }

    // Runs on the main thread. Ids already finished (a reply after the transport
    // was replaced) are ignored.
    void finish(uint64_t id, HttpTransport::Result result) {
        const auto found = underWay.find(id);
        if (found == underWay.end()) {
            return;
        }
        const UnderWay done = std::move(found->second);
        // Taken out before the callback runs, so isUnderWay() no longer counts this request there
        // and a second reply for the id is ignored.
        underWay.erase(found);

        // A 204 succeeds; a 304 fails and, without a message of its own, gets "HTTP status 304".
        const bool succeeded =
            result.answered && result.responseCode >= 200 && result.responseCode < 300;
        if (result.answered && !succeeded && result.errorMessage.empty()) {
            result.errorMessage = "HTTP status " + std::to_string(result.responseCode);
        }
        auto response = makeRef<HttpResponse>(
            done.request.get(), succeeded, result.answered ? result.responseCode : 0,
            std::move(result.data), std::move(result.errorMessage));
        // The callback may send more requests or even drop the client.
        const auto keepAlive = shared_from_this();
        if (const auto& callback = done.request->getResponseCallback()) {
            callback(owner, response.get());
        }
        if (done.queued) {
            // Freed only after the callback, so a request the callback passes to send() joins the
            // end of the queue and cannot overtake those waiting.
            queueBusy = false;
            startNextQueued();
        }
    }

    HttpClient* owner;
    std::unique_ptr<HttpTransport> transport;
    Scheduler* scheduler = nullptr;
    int connectTimeoutSec = kDefaultConnectTimeoutSec;
    int readTimeoutSec = kDefaultReadTimeoutSec;
    std::deque<RefPtr<HttpRequest>> waiting;
    // True from the start of a queued request until its callback has returned.
    bool queueBusy = false;
    std::map<uint64_t, UnderWay> underWay;  // by id, so in the order started
    // Counts up for each request started, so a late reply cannot match a newer request.
    uint64_t nextId = 1;
};

HttpClient* HttpClient::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) {
        instance.reset(new HttpClient());
    }
    return instance.get();
}

void HttpClient::destroyInstance() {
    instanceSlot().reset();
}

HttpClient::HttpClient() : impl_(std::make_shared<Impl>(this)) {}

HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        return;
    }
    // Every queued request passes through `waiting`, even when the queue is idle; it then leaves
    // again in the next call.
    impl_->waiting.emplace_back(request);
    impl_->startNextQueued();
}

void HttpClient::sendImmediate(HttpRequest* request) {
    if (request) {
        impl_->start(request, false);
    }
}

void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) {
    // The old transport is destroyed here, before the failures are posted, and by its contract
    // calls nothing afterwards. A reply it had already posted may still come: whichever result is
    // handled first for an id wins. Requests still waiting are not failed and go out through the
    // new transport.
    impl_->transport = std::move(transport);
    for (const auto& entry : impl_->underWay) {
        Impl::postFinish(impl_->mainThreadScheduler(), impl_, entry.first,
                         failure("HTTP transport replaced"));
    }
}

// Requests still waiting in the queue count too, not only those handed to the transport.
bool HttpClient::isUnderWay(const std::string& tag) const {
    for (const auto& [id, entry] : impl_->underWay) {
        if (entry.request->getTag() == tag) {
            return true;
        }
    }
    return std::any_of(
        impl_->waiting.begin(), impl_->waiting.end(),
        [&tag](const RefPtr<HttpRequest>& queued) { return queued->getTag() == tag; });
}

HttpTransport* HttpClient::getTransport() const {
    return impl_->transport.get();
}

void HttpClient::setTimeoutForConnect(int seconds) {
    impl_->connectTimeoutSec = seconds;
}
int HttpClient::getTimeoutForConnect() const {
    return impl_->connectTimeoutSec;
}
void HttpClient::setTimeoutForRead(int seconds) {
    impl_->readTimeoutSec = seconds;
}
int HttpClient::getTimeoutForRead() const {
    return impl_->readTimeoutSec;
}

// Requests already started keep the scheduler they were started with, because start() stores its
// address in the reply function.
void HttpClient::setScheduler(Scheduler* scheduler) {
    impl_->scheduler = scheduler;
}

}  // namespace engine
