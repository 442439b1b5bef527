#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/HttpRequest.h"

namespace engine {

// The reply to an HttpRequest as the HttpClient hands it to the request's
// callback. It holds its request, so the tag is at hand.
class HttpResponse : public Ref {
  public:
    HttpResponse(HttpRequest* request, bool succeeded, int responseCode, std::vector<char> data,
                 std::string errorMessage)
        : request_(request),
          succeeded_(succeeded),
          responseCode_(responseCode),
          data_(std::move(data)),
          errorMessage_(std::move(errorMessage)) {}

    HttpRequest* getHttpRequest() const { return request_.get(); }
    // True when the server answered with a 2xx status.
    bool isSucceed() const { return succeeded_; }
    // The HTTP status, or 0 when no answer came (no connection, timeout, no transport).
    int getResponseCode() const { return responseCode_; }
    const std::vector<char>& getResponseData() const { return data_; }
    std::string getResponseDataString() const { return {data_.begin(), data_.end()}; }
    // Why the request failed; empty when it succeeded.
    const std::string& getErrorMessage() const { return errorMessage_; }

  private:
    RefPtr<HttpRequest> request_;
    bool succeeded_;
    int responseCode_;
    std::vector<char> data_;
    std::string errorMessage_;
};

}  // namespace engine
