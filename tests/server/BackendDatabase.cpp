/*
 * Gives a test a PostgreSQL database of its own by running CREATE DATABASE on a shared cluster,
 * and drops it when the object goes away; for SQLite it does nothing. The constructor looks for
 * the cluster's URI in an environment variable, then in a state file, and ends with a database
 * URI, a skip reason or an error. After construction a non-empty name_ means there is a database
 * to drop, which is what the destructor goes by.
 */
#include "tests/server/BackendDatabase.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace testsupport {

namespace {

// A file that cannot be opened reads as "", so callers treat a missing file and an empty one
// alike.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The URI of the test cluster's "postgres" database, or "" when there is none.
std::string clusterUrl() {
    // A variable that is set but empty counts as unset, and the state file decides.
    if (const char* url = std::getenv("COMBWORK_TEST_POSTGRES_URL"); url != nullptr && *url != 0) {
        return url;
    }
    std::string url = readFile(COMBWORK_TEST_POSTGRES_STATE "/postgres.url");
    // A newline left at the end would become part of the URI.
    while (!url.empty() && url.back() == '\n') {
        url.pop_back();
    }
    return url;
}

// `url` with its database name (the path after the host part) replaced.
std::string withDatabase(const std::string& url, const std::string& name) {
    const size_t scheme = url.find("://");
    const size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (path == std::string::npos) {
        return url + "/" + name;
    }
    const size_t query = url.find('?', path);
    return url.substr(0, path + 1) + name + (query == std::string::npos ? "" : url.substr(query));
}

// Runs one statement on the cluster; "" when it worked, else the error.
std::string runStatement(const std::string& url, const std::string& sql) {
    PGconn* connection = PQconnectdb(url.c_str());
    std::string error;
    if (PQstatus(connection) != CONNECTION_OK) {
        error = PQerrorMessage(connection);
    } else {
        PGresult* result = PQexec(connection, sql.c_str());
        // This status means success without rows, so the function suits CREATE and DROP but would
        // report a SELECT as failed.
        if (PQresultStatus(result) != PGRES_COMMAND_OK) {
            error = PQerrorMessage(connection);
        }
        PQclear(result);
    }
    // libpq needs this call after a failed connection too; the error text was copied before it, as
    // it belongs to the connection.
    PQfinish(connection);
    return error;
}

// The process id keeps parallel test processes apart, the random number the databases within one.
// Only lower-case letters, digits and underscores occur, so the name can stand unquoted in SQL.
std::string uniqueName() {
    std::random_device random;
    return "combwork_test_" + std::to_string(::getpid()) + "_" + std::to_string(random() % 1000000);
}

}  // namespace

BackendDatabase::BackendDatabase(Backend backend) {
    if (backend == Backend::Sqlite) {
        return;
    }
    adminUrl_ = clusterUrl();
    // The error file counts only when no URI was found; a usable cluster wins over it.
    if (const std::string failed = readFile(COMBWORK_TEST_POSTGRES_STATE "/postgres.error");
        adminUrl_.empty() && !failed.empty()) {
        error_ = "the test cluster of PostgreSQL did not start: " + failed;
        return;
    }
    if (adminUrl_.empty()) {
        skipReason_ = "no PostgreSQL for the tests (scripts/lib/pg-cluster found none)";
        return;
    }
    name_ = uniqueName();
    if (const std::string error = runStatement(adminUrl_, "CREATE DATABASE " + name_);
        !error.empty()) {
        error_ = "cannot create a PostgreSQL database: " + error;
        // Nothing was created, so the destructor must find no name to drop.
        name_.clear();
        return;
    }
    database_ = withDatabase(adminUrl_, name_);
}

BackendDatabase::~BackendDatabase() {
    if (!name_.empty()) {
        // FORCE ends sessions still open on the database, which would otherwise make the drop
        // fail. A destructor has nobody to report to, so the result is ignored.
        runStatement(adminUrl_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    }
}

std::string backendName(Backend backend) {
    return backend == Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

}  // namespace testsupport
