#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/services/HttpRequest.h"

namespace engine {

// Moves HTTP requests over the network for the HttpClient: libcurl on the
// desktop, a hand-driven fake in tests. It sees plain copies of the requests,
// never the HttpRequest objects, so it may work on any thread.
class HttpTransport {
  public:
    // Ceilings every transport holds to, whatever a request asks: a server
    // that hangs or drips costs at most this long, one that sends without end
    // at most this much memory (the game's services answer in a few hundred
    // bytes).
    static constexpr int kMaxConnectTimeoutSec = 10;
    static constexpr int kMaxTotalTimeoutSec = 30;
    static constexpr size_t kMaxReplyBytes = 1024 * 1024;

    struct Request {
        HttpRequest::Type type = HttpRequest::Type::GET;
        std::string url;
        std::vector<std::string> headers;
        std::vector<char> body;
        std::string tag;
        // 0 or more than the ceiling: the ceiling.
        int connectTimeoutSec = 0;
        int readTimeoutSec = 0;  // the whole exchange
    };

    struct Result {
        // False when no HTTP answer came (no connection, timeout, cancelled,
        // a body over kMaxReplyBytes).
        bool answered = false;
        int responseCode = 0;
        std::vector<char> data;
        std::string errorMessage;
    };

    using Done = std::function<void(Result)>;

    virtual ~HttpTransport() = default;

    // Starts the request and returns at once. `done` is called exactly once when
    // the exchange ends, from any thread, unless the transport is destroyed
    // first: after its destructor returns it never calls `done`.
    virtual void start(Request request, Done done) = 0;
};

}  // namespace engine
