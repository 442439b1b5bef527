#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "server/Storage.h"

namespace server {

// Opens the storage a --database value names: "sqlite:PATH" or a PostgreSQL
// URI ("postgresql://…" or "postgres://…"). Throws StorageError for another
// form or when the database cannot be opened; the message never repeats a
// URI, which may hold a password.
std::unique_ptr<Storage> openStorage(const std::string& database, std::size_t connections);

}  // namespace server
