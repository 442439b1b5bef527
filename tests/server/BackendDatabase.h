#pragma once

#include <string>

namespace testsupport {

// The storage backends the server's tests run on.
enum class Backend { Sqlite, Postgres };

// A fresh, empty database on one backend for one test. SQLite needs nothing
// (the test server keeps its file in its own directory). PostgreSQL needs the
// throwaway cluster the test run starts (scripts/lib/pg-cluster) or a server
// named by COMBWORK_TEST_POSTGRES_URL; a database of its own is created for
// the test and dropped afterwards. Without PostgreSQL, isAvailable() is false
// and skipReason() says why; a cluster that is there but fails sets error().
class BackendDatabase {
  public:
    explicit BackendDatabase(Backend backend);
    ~BackendDatabase();
    BackendDatabase(const BackendDatabase&) = delete;
    BackendDatabase& operator=(const BackendDatabase&) = delete;

    [[nodiscard]] bool isAvailable() const { return skipReason_.empty(); }
    [[nodiscard]] const std::string& skipReason() const { return skipReason_; }
    [[nodiscard]] const std::string& error() const { return error_; }
    // The server's --database value: "" for the SQLite default, the URI of
    // the test's own PostgreSQL database otherwise.
    [[nodiscard]] const std::string& database() const { return database_; }

  private:
    std::string adminUrl_;
    std::string name_;
    std::string database_;
    std::string skipReason_;
    std::string error_;
};

// "SQLite" or "PostgreSQL", for test names.
std::string backendName(Backend backend);

}  // namespace testsupport
