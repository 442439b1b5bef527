#include "server/HttpsServer.h"

#include <openssl/ssl.h>
#include <sys/socket.h>

#include <chrono>
#include <optional>

#include "server/CloudSaveJson.h"
#include "server/RequestLog.h"

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

// Requests a connection may carry before the server closes it, and how long
// an idle one is kept: long enough for a game's few requests, short enough
// that idle clients do not hold the request threads.
constexpr std::size_t kKeepAliveRequests = 1000;
constexpr time_t kKeepAliveIdleSec = 1;
constexpr time_t kReadTimeoutSec = 10;
constexpr time_t kWriteTimeoutSec = 10;

// When the request on this thread began; each request is served by one thread
// from its routing to its log line.
thread_local std::optional<Clock::time_point> requestStart;

const char* reasonFor(int status) {
    switch (status) {
        case 400:
            return "bad request";
        case 401:
            return "unauthorized";
        case 404:
            return "not found";
        case 405:
            return "method not allowed";
        case 413:
            return "the body is larger than 64 KiB";
        default:
            return status >= 500 ? "internal error" : "request refused";
    }
}

}  // namespace

HttpsServer::HttpsServer(const std::string& certFile, const std::string& keyFile, int threads)
    : server_(certFile.c_str(), keyFile.c_str()) {
    if (!server_.is_valid()) {
        return;
    }
    SSL_CTX_set_min_proto_version(server_.ssl_context(), TLS1_2_VERSION);
    server_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Address reuse for quick restarts, but no port sharing: a second server
    // on a taken port must fail rather than split its requests. Only the
    // listening socket passes here; it is kept to raise its backlog.
    server_.set_socket_options([this](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        listeningSocket_ = socket;
    });
    // Replies go out at once instead of waiting on the client's delayed ACK.
    server_.set_tcp_nodelay(true);
    server_.set_payload_max_length(kMaxBodyBytes);
    server_.set_keep_alive_max_count(kKeepAliveRequests);
    server_.set_keep_alive_timeout(kKeepAliveIdleSec);
    server_.set_read_timeout(kReadTimeoutSec);
    server_.set_write_timeout(kWriteTimeoutSec);
    server_.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = Clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Every refusal says why in JSON, unless its route already answered.
    server_.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) {
            response.set_content(errorReply(reasonFor(response.status)), "application/json");
        }
    });
    // The reason of a failure goes to the log only: it could tell a client
    // about the database.
    server_.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, const std::exception_ptr& error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& failure) {
                writeLogLine(std::string("error: ") + failure.what());
            } catch (...) {
                writeLogLine("error: unknown failure");
            }
            response.status = 500;
            response.set_content(errorReply(reasonFor(500)), "application/json");
        });
    server_.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        double durationMs = 0;
        if (requestStart) {
            durationMs =
                std::chrono::duration<double, std::milli>(Clock::now() - *requestStart).count();
            requestStart.reset();
        }
        writeLogLine(requestLogLine(request.method, request.path, response.status, durationMs));
    });
}

int HttpsServer::bind(const std::string& host, int port) {
    const int bound = port == 0 ? server_.bind_to_any_port(host)
                                : (server_.bind_to_port(host, port) ? port : -1);
    // cpp-httplib listens with a backlog of 5: clients that connect together
    // beyond that would wait for their connection to be retried.
    if (bound > 0 && listeningSocket_ >= 0) {
        ::listen(listeningSocket_, SOMAXCONN);
    }
    return bound;
}

bool HttpsServer::run() {
    return server_.listen_after_bind();
}

}  // namespace server
