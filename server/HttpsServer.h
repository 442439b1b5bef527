#pragma once

#include <httplib.h>

#include <string>

namespace server {

// The HTTPS front of the server: cpp-httplib with OpenSSL, a pool of request
// threads, bodies capped at 64 KiB (413 beyond), JSON error replies, and one
// log line per request. Routes are added on `routes()` before `run()`; the
// time, cloud-save and web-page routes each register themselves there.
// `stop()` may be called from any thread; `run()` then returns once the
// requests under way are answered.
class HttpsServer {
  public:
    static constexpr std::size_t kMaxBodyBytes = std::size_t{64} * 1024;

    HttpsServer(const std::string& certFile, const std::string& keyFile, int threads);

    // False when the certificate or the key could not be loaded.
    [[nodiscard]] bool isValid() const { return server_.is_valid(); }
    httplib::Server& routes() { return server_; }

    // Binds the listening socket; port 0 picks a free one. The port bound, or
    // -1 when the address cannot be used.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when serving failed.
    bool run();
    void stop() { server_.stop(); }

  private:
    httplib::SSLServer server_;
    int listeningSocket_ = -1;
};

}  // namespace server
