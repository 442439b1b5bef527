#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "server/ConnectionPool.h"
#include "server/Storage.h"

namespace server {

// Saved progress in a PostgreSQL database through libpq, for operators who
// run many server processes (behind a load balancer) on one database. Each
// pooled connection prepares its statements once; values travel as
// parameters, never inside the SQL text. A connection that broke (the
// database restarted) is replaced and the call tried once more on the new one.
class PostgresStorage : public Storage {
  public:
    // `url` is a libpq connection URI ("postgresql://…"). Connects once and
    // makes the table if needed; throws StorageError when it cannot. The URI
    // may hold a password: it is never put into a message.
    PostgresStorage(std::string url, std::size_t connections);
    ~PostgresStorage() override;
    PostgresStorage(const PostgresStorage&) = delete;
    PostgresStorage& operator=(const PostgresStorage&) = delete;

    std::optional<StoredProgress> read(const std::string& appId, const std::string& fbId) override;
    WriteOutcome write(const SaveRecord& record) override;
    bool markForceUpdate(const std::string& appId, const std::string& fbId) override;

  private:
    class Connection;

    // Runs `call` on a leased connection, once more on a fresh one when the
    // first had broken.
    template <typename Call>
    auto withConnection(Call call);

    std::string url_;
    ConnectionPool<Connection> pool_;
};

}  // namespace server
