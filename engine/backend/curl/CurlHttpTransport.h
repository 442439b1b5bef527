#pragma once

#include <memory>
#include <string>

#include "engine/services/HttpTransport.h"

namespace engine {

// The real HTTP transport: libcurl's multi interface on one worker thread of
// its own, so any number of requests are under way at once and the main
// thread never waits on the network. Each `done` is called on that worker
// thread (the HttpClient moves the reply to the main thread).
//
// - GET, or POST with the body as given; headers are sent in the order given.
// - The connect timeout bounds making the connection, the read timeout the
//   whole exchange; neither goes past the ceilings of the options (0 means
//   the ceiling).
// - A reply body over the size ceiling ends the transfer at once (at once too
//   when the server announces such a length) and fails the request.
// - HTTPS verifies the server's certificate and name, against the system's
//   certificate authorities or the CA file set in the options.
// - Only http and https URLs; loopback addresses never go through a proxy.
//
// The destructor stops the worker and drops the requests still under way
// without calling their `done`, as the HttpTransport contract says.
class CurlHttpTransport : public HttpTransport {
  public:
    struct Options {
        // PEM file of the certificate authorities to trust; empty: the system's.
        std::string caFile;
        // The ceilings (tests make them short).
        int maxConnectTimeoutSec = kMaxConnectTimeoutSec;
        int maxTotalTimeoutSec = kMaxTotalTimeoutSec;
        size_t maxReplyBytes = kMaxReplyBytes;
    };

    CurlHttpTransport();
    explicit CurlHttpTransport(Options options);
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    // Safe from any thread.
    void start(Request request, Done done) override;

  private:
    class Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace engine
