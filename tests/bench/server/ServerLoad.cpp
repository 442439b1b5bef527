// server_load: requests per second and latency of the reference server under
// 1, 8 and 64 concurrent keep-alive HTTPS clients on loopback, for GET /time
// and POST /saveData, on SQLite and (when it can start a throwaway cluster)
// PostgreSQL. Each client is one thread with one kept-alive connection that
// sends its next request as soon as the last is answered.
//
//   server_load [--seconds S]     (default 3 s of measuring per row)
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/services/TempDir.h"
#include "tests/support/TestServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The lastUpdatedtime of the next upload: rising over the whole run, so every
// client's writes to its own player are newer than the stored one.
std::atomic<long> nextUploadTime{1700000000};

struct Row {
    std::size_t requests = 0;
    std::size_t failures = 0;
    double seconds = 0;
    std::vector<double> latenciesMs;
};

double percentile(std::vector<double>& values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

std::string saveBody(int client, long time) {
    return R"({"appId":"favohummle","fbId":"bench-)" + std::to_string(client) + R"(","coins":)" +
           std::to_string(time % 1000) + R"(,"lvl":[3,4],"lastUpdatedtime":")" +
           std::to_string(time) + R"(","appVersion":"1.0","OS":"ANDROID"})";
}

// `clients` threads hammer one endpoint for a short warm-up, then `seconds`
// of measuring.
Row measure(const testsupport::TestServer& server, bool save, int clients, double seconds) {
    std::atomic<bool> measuring{false};
    std::atomic<bool> done{false};
    std::vector<Row> rows(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::SSLClient client("127.0.0.1", server.port());
            client.set_ca_cert_path(server.caFile());
            client.enable_server_certificate_verification(true);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_basic_auth(server.user(), server.password());
            Row& row = rows[static_cast<std::size_t>(c)];
            while (!done) {
                const auto start = Clock::now();
                const httplib::Result result =
                    save ? client.Post("/saveData", saveBody(c, ++nextUploadTime),
                                       "application/json; charset=utf-8")
                         : client.Get("/time");
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                if (!measuring) {
                    continue;
                }
                ++row.requests;
                if (!result || result->status != 200) {
                    ++row.failures;
                    if (row.failures == 1) {
                        std::fprintf(stderr, "failure: %s\n",
                                     result ? std::to_string(result->status).c_str()
                                            : httplib::to_string(result.error()).c_str());
                    }
                }
                row.latenciesMs.push_back(ms);
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    measuring = true;
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    measuring = false;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    done = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    Row total;
    total.seconds = elapsed;
    for (Row& row : rows) {
        total.requests += row.requests;
        total.failures += row.failures;
        total.latenciesMs.insert(total.latenciesMs.end(), row.latenciesMs.begin(),
                                 row.latenciesMs.end());
    }
    return total;
}

void runBackend(const std::string& backend, const std::string& database, double seconds) {
    testsupport::TestServer::Options options;
    options.database = database;
    testsupport::TestServer server(options);
    if (!server.start()) {
        std::fprintf(stderr, "server_load: %s: %s\n", backend.c_str(), server.error().c_str());
        return;
    }
    for (const bool save : {false, true}) {
        for (const int clients : {1, 8, 64}) {
            Row row = measure(server, save, clients, seconds);
            const double p50 = percentile(row.latenciesMs, 0.50);
            const double p99 = percentile(row.latenciesMs, 0.99);
            std::printf("%-10s %-10s %7d %12.0f %9.2f %9.2f %8zu\n", save ? "/saveData" : "/time",
                        backend.c_str(), clients, static_cast<double>(row.requests) / row.seconds,
                        p50, p99, row.failures);
            std::fflush(stdout);
        }
    }
}

// A throwaway PostgreSQL cluster (scripts/lib/pg-cluster) for the run.
class Cluster {
  public:
    Cluster() {
        const std::string script = std::string(COMBWORK_SOURCE_DIR) + "/scripts/lib/pg-cluster";
        // Without PostgreSQL it writes no URI, and the run goes without it.
        std::system((script + " start " + state_.path() + " >/dev/null").c_str());
        std::ifstream in(state_.file("postgres.url"));
        std::getline(in, url_);
    }
    ~Cluster() {
        const std::string script = std::string(COMBWORK_SOURCE_DIR) + "/scripts/lib/pg-cluster";
        std::system((script + " stop " + state_.path() + " >/dev/null").c_str());
    }
    Cluster(const Cluster&) = delete;
    Cluster& operator=(const Cluster&) = delete;
    [[nodiscard]] const std::string& url() const { return url_; }

  private:
    TempDir state_;
    std::string url_;
};

}  // namespace

int main(int argc, char* argv[]) {
    double seconds = 3;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--seconds") {
            seconds = std::atof(argv[++i]);
        }
    }
    std::printf("%-10s %-10s %7s %12s %9s %9s %8s\n", "endpoint", "backend", "clients",
                "requests/s", "p50 ms", "p99 ms", "failed");
    runBackend("SQLite", "", seconds);
    const Cluster cluster;
    if (cluster.url().empty()) {
        std::fprintf(stderr,
                     "server_load: no PostgreSQL cluster could start; PostgreSQL skipped\n");
        return 0;
    }
    runBackend("PostgreSQL", cluster.url(), seconds);
    return 0;
}
