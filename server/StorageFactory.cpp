/*
 * Chooses the storage by the prefix of the database text: a SQLite path is cut out from behind its
 * prefix, while a PostgreSQL URI is passed on whole.
 */
#include "server/StorageFactory.h"

#include "server/PostgresStorage.h"
#include "server/SqliteStorage.h"

namespace server {

namespace {

// A text shorter than the prefix gives false, as compare stops at its end.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::unique_ptr<Storage> openStorage(const std::string& database, std::size_t connections) {
    const std::string sqlitePrefix = "sqlite:";
    if (startsWith(database, sqlitePrefix)) {
        // "sqlite:save.db" leaves "save.db".
        const std::string path = database.substr(sqlitePrefix.size());
        if (path.empty()) {
            throw StorageError("the database sqlite:PATH needs a path");
        }
        return std::make_unique<SqliteStorage>(path, connections);
    }
    if (startsWith(database, "postgresql://") || startsWith(database, "postgres://")) {
        return std::make_unique<PostgresStorage>(database, connections);
    }
    throw StorageError("the database must be sqlite:PATH or a postgresql:// URI");
}

}  // namespace server
