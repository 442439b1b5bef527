/*
 * Turns the asynchronous curl transport into calls that block until the reply is there. get() and
 * post() fill in a request, and send() adds the time limits, starts it and waits on a future that
 * the transport's callback fulfils. Failures come back in the Reply and not as exceptions.
 */
#include "tests/support/HttpsTestClient.h"

#include <chrono>
#include <future>
#include <memory>

namespace testsupport {

namespace {

constexpr int kConnectTimeoutSec = 10;
constexpr int kReplyTimeoutSec = 30;

}  // namespace

HttpsTestClient::HttpsTestClient(const std::string& caFile)
    : transport_(engine::CurlHttpTransport::Options{caFile}) {}

HttpsTestClient::Reply HttpsTestClient::get(const std::string& url,
                                            const std::vector<std::string>& headers) {
    engine::HttpTransport::Request request;
    request.type = engine::HttpRequest::Type::GET;
    request.url = url;
    request.headers = headers;
    return send(std::move(request));
}

HttpsTestClient::Reply HttpsTestClient::post(const std::string& url, const std::string& body,
                                             const std::vector<std::string>& headers) {
    engine::HttpTransport::Request request;
    request.type = engine::HttpRequest::Type::POST;
    request.url = url;
    request.headers = headers;
    request.body.assign(body.begin(), body.end());
    return send(std::move(request));
}

HttpsTestClient::Reply HttpsTestClient::send(engine::HttpTransport::Request request) {
    request.connectTimeoutSec = kConnectTimeoutSec;
    request.readTimeoutSec = kReplyTimeoutSec;
    // Shared, so a reply that comes after the wait gave up has somewhere to go.
    auto result = std::make_shared<std::promise<engine::HttpTransport::Result>>();
    // Taken before the request starts, so the callback can fulfil the promise at any moment from
    // then on.
    std::future<engine::HttpTransport::Result> arrived = result->get_future();
    transport_.start(std::move(request), [result](engine::HttpTransport::Result done) {
        result->set_value(std::move(done));
    });
    Reply reply;
    // The wait is 35 s, 5 s more than the read timeout given to the transport. A timeout there can
    // thus arrive as a result with its own error message, and this branch is the fallback.
    if (arrived.wait_for(std::chrono::seconds(kReplyTimeoutSec + 5)) != std::future_status::ready) {
        reply.error = "no reply within the time limit";
        return reply;
    }
    const engine::HttpTransport::Result done = arrived.get();
    reply.answered = done.answered;
    reply.status = done.responseCode;
    reply.body.assign(done.data.begin(), done.data.end());
    reply.error = done.errorMessage;
    return reply;
}

}  // namespace testsupport
