#pragma once

#include <string>
#include <vector>

#include "engine/services/HttpTransport.h"

namespace engine {

// An HttpTransport for tests that need exact control of timing: it never
// touches the network. Every request it is given waits in `pending()` until
// the test answers it with respond...() or fail...(); the HttpClient then
// delivers the reply on the next frame. Main thread only.
class FakeHttpTransport : public HttpTransport {
  public:
    void start(Request request, Done done) override;

    // Requests not answered yet, oldest first.
    std::vector<Request> pending() const;
    // Every request ever started, oldest first.
    const std::vector<Request>& started() const { return started_; }

    // Answer the oldest pending request with the tag (or at the index of
    // pending()); false when there is none.
    bool respond(const std::string& tag, int responseCode, const std::string& body);
    bool respondAt(size_t index, int responseCode, const std::string& body);
    // End it without an HTTP answer (no connection, timeout).
    bool fail(const std::string& tag, const std::string& errorMessage = "connection failed");
    bool failAt(size_t index, const std::string& errorMessage = "connection failed");

  private:
    struct Waiting {
        Request request;
        Done done;
    };

    bool finish(size_t index, Result result);
    size_t indexOfTag(const std::string& tag) const;

    std::vector<Waiting> pending_;
    std::vector<Request> started_;
};

}  // namespace engine
