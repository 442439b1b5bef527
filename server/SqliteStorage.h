#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "server/ConnectionPool.h"
#include "server/Storage.h"

namespace server {

// Saved progress in one SQLite file: the embedded default. The file is in
// write-ahead-log mode with synchronous=FULL, so a write the server has
// answered survives a crash of the process or the machine. Every query is a
// prepared statement with bound values. Each pooled connection keeps its own
// statements; readers run side by side, writers one after the other.
class SqliteStorage : public Storage {
  public:
    // Opens (or creates) the file and its table; throws StorageError when it
    // cannot.
    SqliteStorage(std::string path, std::size_t connections);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    std::optional<StoredProgress> read(const std::string& appId, const std::string& fbId) override;
    WriteOutcome write(const SaveRecord& record) override;
    bool markForceUpdate(const std::string& appId, const std::string& fbId) override;

  private:
    class Connection;

    std::string path_;
    ConnectionPool<Connection> pool_;
    // SQLite takes one writer at a time; writers of this process queue here
    // in turn rather than in SQLite's busy wait, which sleeps in steps of
    // milliseconds.
    std::mutex writer_;
};

}  // namespace server
