#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

// One HTTP exchange to make: method, URL, headers (sent in order, each a whole
// "Name: value" line), body, a tag that names the request for whoever reads
// the reply, and the function that gets the reply on the main thread.
class HttpRequest : public Ref {
  public:
    enum class Type { GET, POST };
    using ResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

    static RefPtr<HttpRequest> create() { return makeRef<HttpRequest>(); }

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& getUrl() const { return url_; }
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    void setRequestData(const char* data, size_t size) { body_.assign(data, data + size); }
    void setRequestData(const std::string& body) { body_.assign(body.begin(), body.end()); }
    const std::vector<char>& getRequestData() const { return body_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& getTag() const { return tag_; }
    void setResponseCallback(ResponseCallback callback) { callback_ = std::move(callback); }
    const ResponseCallback& getResponseCallback() const { return callback_; }

  private:
    Type type_ = Type::GET;
    std::string url_;
    std::vector<std::string> headers_;
    std::vector<char> body_;
    std::string tag_;
    ResponseCallback callback_;
};

}  // namespace engine
