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
    struct Request {
        HttpRequest::Type type = HttpRequest::Type::GET;
        std::string url;
        std::vector<std::string> headers;
        std::vector<char> body;
        std::string tag;
        int connectTimeoutSec = 0;
        int readTimeoutSec = 0;
    };

    struct Result {
        // False when no HTTP answer came (no connection, timeout, cancelled).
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
