#pragma once

#include <memory>

#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/HttpTransport.h"

namespace engine {

class Scheduler;

// Sends HttpRequests through the HttpTransport that is set and hands each
// reply to the request's callback on the main thread, through the scheduler's
// main-thread queue (so a reply arrives at the start of a frame, never in the
// middle of one).
//
// - send(): queued; queued requests go out one at a time, in the order sent,
//   each after the reply of the one before it was delivered.
// - sendImmediate(): goes out at once, beside whatever is queued.
// - With no transport, every request fails (isSucceed() false, code 0) on the
//   next frame.
// - Replacing the transport fails the requests still under way.
//
// One instance per process through getInstance(); destroyInstance() drops it
// with its transport, and replies still on their way are then never delivered.
// Main thread only, apart from what the transport does inside.
class HttpClient {
  public:
    static constexpr int kDefaultConnectTimeoutSec = HttpTransport::kMaxConnectTimeoutSec;
    static constexpr int kDefaultReadTimeoutSec = HttpTransport::kMaxTotalTimeoutSec;

    static HttpClient* getInstance();
    static void destroyInstance();

    void send(HttpRequest* request);
    void sendImmediate(HttpRequest* request);

    // Takes ownership.
    void setTransport(std::unique_ptr<HttpTransport> transport);
    HttpTransport* getTransport() const;

    // Whether a request with this tag was started and has not had its reply
    // yet. A caller keeps at most one request per purpose under way by asking
    // first: a server that hangs then holds one connection, not one per try.
    [[nodiscard]] bool isUnderWay(const std::string& tag) const;

    // Apply to requests started afterwards; the reading timeout bounds the
    // whole exchange. The transport holds them to its ceilings (HttpTransport).
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const;
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const;

    // Where replies are delivered; default (nullptr) is the Director's
    // scheduler. It must outlive the requests sent while it is set.
    void setScheduler(Scheduler* scheduler);

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

  private:
    HttpClient();

    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine
