/*
 * Turns each storage call into prepared statements run on a connection borrowed from the pool. A
 * new connection sets up the file and creates the table before it prepares its statements, because
 * they name that table. A call binds its values, steps the statement to its end and resets it; a
 * failed step is thrown as a StorageError. Uploads and operator marks also hold a process-wide
 * mutex. A read does not take it, although a read that finds the operator's mark goes on to write.
 */
#include "server/SqliteStorage.h"

#include <sqlite3.h>

#include <memory>
#include <mutex>

namespace server {

namespace {

// How long a statement may wait for a lock held by another connection or process: ten seconds.
// Reads that clear a mark depend on it too, as they write without holding writer_.
constexpr int kBusyTimeoutMs = 10000;

// IF NOT EXISTS leaves an existing table as it is, so a column added here does not reach files
// that already have the table. STRICT makes SQLite refuse values that do not fit the column type.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS save_records ("
    " app_id TEXT NOT NULL,"
    " fb_id TEXT NOT NULL,"
    " coins INTEGER NOT NULL,"
    " level INTEGER NOT NULL,"
    " stage INTEGER NOT NULL,"
    " last_updated_time INTEGER NOT NULL,"
    " app_version TEXT NOT NULL,"
    " os TEXT NOT NULL,"
    " force_update_progress INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY (app_id, fb_id)"
    ") STRICT, WITHOUT ROWID";

// queryProgress reads the columns by position, so this list and the RETURNING list of kTakeForced
// must keep the same order.
constexpr const char* kSelect =
    "SELECT coins, level, stage, last_updated_time, force_update_progress"
    " FROM save_records WHERE app_id = ?1 AND fb_id = ?2";

// Clears the operator's mark and returns the record, only for the one reader
// that finds the mark still set.
constexpr const char* kTakeForced =
    "UPDATE save_records SET force_update_progress = 0"
    " WHERE app_id = ?1 AND fb_id = ?2 AND force_update_progress = 1"
    " RETURNING coins, level, stage, last_updated_time, 1";

// One statement, so the comparison and the write are one transaction.
constexpr const char* kUpsert =
    "INSERT INTO save_records"
    " (app_id, fb_id, coins, level, stage, last_updated_time, app_version, os)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"
    " ON CONFLICT (app_id, fb_id) DO UPDATE SET"
    " coins = excluded.coins, level = excluded.level, stage = excluded.stage,"
    " last_updated_time = excluded.last_updated_time,"
    " app_version = excluded.app_version, os = excluded.os"
    " WHERE excluded.last_updated_time >= save_records.last_updated_time";

constexpr const char* kMarkForced =
    "UPDATE save_records SET force_update_progress = 1 WHERE app_id = ?1 AND fb_id = ?2";

}  // namespace

// One open handle on the file with its prepared statements. Used by one
// thread at a time (the pool sees to that).
class SqliteStorage::Connection {
  public:
    explicit Connection(const std::string& path) {
        // NOMUTEX turns off SQLite's own locking of the handle, so two threads must not share a
        // connection.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        sqlite3* db = nullptr;
        const int opened = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
        // Owned before the check, because a failed open usually still yields a handle that has to
        // be closed.
        db_.reset(db);
        if (opened != SQLITE_OK) {
            throw StorageError("cannot open the SQLite file " + path + ": " +
                               (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
        }
        // Set before the first statement, since switching the journal mode can already meet a
        // lock.
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        execute("PRAGMA journal_mode = WAL");
        // Unlike the WAL mode, which the file remembers, this setting belongs to the connection
        // and must be made on each one.
        execute("PRAGMA synchronous = FULL");
        execute(kSchema);
        select_ = prepare(kSelect);
        takeForced_ = prepare(kTakeForced);
        upsert_ = prepare(kUpsert);
        markForced_ = prepare(kMarkForced);
    }

    // Looks with a plain select first, so reading an unmarked record takes no write lock. If two
    // readers both see the mark, the first UPDATE clears it and returns the row; the second
    // matches no row and falls through to a fresh select.
    std::optional<StoredProgress> read(const std::string& appId, const std::string& fbId) {
        std::optional<StoredProgress> progress = queryProgress(select_.get(), appId, fbId);
        if (!progress || !progress->forceUpdateProgress) {
            return progress;
        }
        // Only one reader takes the mark; the others get the record as it stands.
        if (std::optional<StoredProgress> forced = queryProgress(takeForced_.get(), appId, fbId)) {
            return forced;
        }
        // Read again because an upload may have replaced the record since the first select.
        progress = queryProgress(select_.get(), appId, fbId);
        if (progress) {
            // The mark went to another reader. If an operator has set it anew meanwhile, it stays
            // in the table for a later read.
            progress->forceUpdateProgress = false;
        }
        return progress;
    }

    // With a stored time of 100, an upload at 99 changes no row and gives KeptNewer, while one at
    // 100 or 101 gives Stored. The upsert does not touch force_update_progress, so a pending mark
    // outlives an upload.
    WriteOutcome write(const SaveRecord& record) {
        sqlite3_stmt* upsert = upsert_.get();
        const Bindings bindings(upsert);
        bindText(upsert, 1, record.appId);
        bindText(upsert, 2, record.fbId);
        sqlite3_bind_int(upsert, 3, record.coins);
        sqlite3_bind_int(upsert, 4, record.level);
        sqlite3_bind_int(upsert, 5, record.stage);
        sqlite3_bind_int64(upsert, 6, record.lastUpdatedTime);
        bindText(upsert, 7, record.appVersion);
        bindText(upsert, 8, record.os);
        stepToEnd(upsert);
        return sqlite3_changes(db_.get()) > 0 ? WriteOutcome::Stored : WriteOutcome::KeptNewer;
    }

    // Marking a record that is already marked still counts as a changed row, so the result is
    // false only when the record does not exist.
    bool markForceUpdate(const std::string& appId, const std::string& fbId) {
        sqlite3_stmt* mark = markForced_.get();
        const Bindings bindings(mark);
        bindText(mark, 1, appId);
        bindText(mark, 2, fbId);
        stepToEnd(mark);
        return sqlite3_changes(db_.get()) > 0;
    }

  private:
    struct CloseDb {
        // sqlite3_close refuses to close a handle that still has unfinalised statements, so those
        // must go first.
        void operator()(sqlite3* db) const { sqlite3_close(db); }
    };
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    using StatementPtr = std::unique_ptr<sqlite3_stmt, Finalize>;

    // Resets a statement and its bindings when a call is over, however it ends.
    class Bindings {
      public:
        explicit Bindings(sqlite3_stmt* statement) : statement_(statement) {}
        ~Bindings() {
            // The reset returns the last step's error again; it is ignored here because fail has
            // already put it in the exception.
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
        }
        Bindings(const Bindings&) = delete;
        Bindings& operator=(const Bindings&) = delete;

      private:
        sqlite3_stmt* statement_;
    };

    // Runs kSelect or kTakeForced. No row means an unknown player for the first, and for the
    // second possibly a mark that is already cleared.
    std::optional<StoredProgress> queryProgress(sqlite3_stmt* query, const std::string& appId,
                                                const std::string& fbId) {
        const Bindings bindings(query);
        bindText(query, 1, appId);
        bindText(query, 2, fbId);
        const int step = sqlite3_step(query);
        if (step == SQLITE_DONE) {
            return std::nullopt;
        }
        if (step != SQLITE_ROW) {
            fail("read");
        }
        // The columns are copied out before the statement is stepped again, which would invalidate
        // them.
        StoredProgress progress;
        progress.coins = sqlite3_column_int(query, 0);
        progress.level = sqlite3_column_int(query, 1);
        progress.stage = sqlite3_column_int(query, 2);
        progress.lastUpdatedTime = sqlite3_column_int64(query, 3);
        progress.forceUpdateProgress = sqlite3_column_int(query, 4) != 0;
        // A statement with RETURNING writes only once it has run to its end.
        stepToEnd(query);
        return progress;
    }

    // Discards any rows left; reaching SQLITE_DONE is what completes the statement's implicit
    // transaction.
    void stepToEnd(sqlite3_stmt* statement) {
        int step = SQLITE_ROW;
        while (step == SQLITE_ROW) {
            step = sqlite3_step(statement);
        }
        if (step != SQLITE_DONE) {
            fail("write");
        }
    }

    // Parameters count from 1, result columns from 0. SQLITE_TRANSIENT makes SQLite copy the text,
    // and an empty string is bound as empty text, not NULL, so the NOT NULL columns accept it.
    void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
        if (sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK) {
            fail("bind");
        }
    }

    void execute(const char* sql) {
        if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail("set-up");
        }
    }

    StatementPtr prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK) {
            fail("prepare");
        }
        return StatementPtr(statement);
    }

    // The message is the handle's latest error, so call this before any other SQLite call on the
    // connection.
    [[noreturn]] void fail(const char* what) {
        throw StorageError(std::string("SQLite ") + what + " failed: " + sqlite3_errmsg(db_.get()));
    }

    // Declared first, so the statements are finalised before it closes.
    std::unique_ptr<sqlite3, CloseDb> db_;
    StatementPtr select_;
    StatementPtr takeForced_;
    StatementPtr upsert_;
    StatementPtr markForced_;
};

// The pool's factory reads path_ through this, so path_ must stay declared before pool_.
SqliteStorage::SqliteStorage(std::string path, std::size_t connections)
    : path_(std::move(path)),
      pool_(connections, [this] { return std::make_unique<Connection>(path_); }) {
    // Open one now, so that a bad path is reported at start-up.
    pool_.acquire();
}

// Defined here because destroying the pool needs the complete Connection type, which the header
// only declares.
SqliteStorage::~SqliteStorage() = default;

std::optional<StoredProgress> SqliteStorage::read(const std::string& appId,
                                                  const std::string& fbId) {
    return pool_.acquire()->read(appId, fbId);
}

Storage::WriteOutcome SqliteStorage::write(const SaveRecord& record) {
    // Locked before a connection is borrowed, so queued writers do not hold connections that
    // readers could use.
    const std::lock_guard lock(writer_);
    return pool_.acquire()->write(record);
}

bool SqliteStorage::markForceUpdate(const std::string& appId, const std::string& fbId) {
    const std::lock_guard lock(writer_);
    return pool_.acquire()->markForceUpdate(appId, fbId);
}

}  // namespace server
