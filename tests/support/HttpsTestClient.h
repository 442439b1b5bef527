#pragma once

#include <string>
#include <vector>

#include "engine/backend/curl/CurlHttpTransport.h"

namespace testsupport {

// Blocking HTTPS requests for tests, through the curl transport the game
// uses, trusting the CA file given. Each call waits for its reply, at most
// 30 s. Safe to use from several threads at once.
class HttpsTestClient {
  public:
    struct Reply {
        bool answered = false;  // false: no HTTP answer (refused, timed out …)
        int status = 0;
        std::string body;
        std::string error;
    };

    explicit HttpsTestClient(const std::string& caFile);

    Reply get(const std::string& url, const std::vector<std::string>& headers = {});
    Reply post(const std::string& url, const std::string& body,
               const std::vector<std::string>& headers);

  private:
    Reply send(engine::HttpTransport::Request request);

    engine::CurlHttpTransport transport_;
};

}  // namespace testsupport
