/*
 * Keeps players' progress in one PostgreSQL table, reached through prepared statements on pooled
 * libpq connections. A call on the storage goes through `withConnection`, which leases a
 * `Connection`, runs the matching method on it and repeats the call once if the connection proves
 * broken. The `Connection` sends the values as text, checks the result and turns a row into
 * `StoredProgress`. Races over a record are settled inside single SQL statements, so splitting one
 * into a read and a later write would let two servers overwrite each other.
 */
#include "server/PostgresStorage.h"

#include <libpq-fe.h>

#include <array>
#include <charconv>
#include <string_view>

namespace server {

namespace {

// Makes the table once, even when several servers start at the same time.
constexpr const char* kSchema =
    "BEGIN;"
    "SELECT pg_advisory_xact_lock(1131046741);"
    "CREATE TABLE IF NOT EXISTS save_records ("
    " app_id text NOT NULL,"
    " fb_id text NOT NULL,"
    " coins integer NOT NULL,"
    " level integer NOT NULL,"
    " stage integer NOT NULL,"
    " last_updated_time bigint NOT NULL,"
    " app_version text NOT NULL,"
    " os text NOT NULL,"
    " force_update_progress boolean NOT NULL DEFAULT false,"
    " PRIMARY KEY (app_id, fb_id));"
    "COMMIT";

struct Query {
    const char* name;
    const char* sql;
};

// queryProgress reads the columns by position, so their order must stay the same here and in
// kTakeForced.
constexpr Query kSelect{"select_progress",
                        "SELECT coins, level, stage, last_updated_time, force_update_progress"
                        " FROM save_records WHERE app_id = $1 AND fb_id = $2"};

// Clears the operator's mark and returns the record, only for the one reader
// that finds the mark still set.
constexpr Query kTakeForced{"take_forced_progress",
                            "UPDATE save_records SET force_update_progress = false"
                            " WHERE app_id = $1 AND fb_id = $2 AND force_update_progress"
                            " RETURNING coins, level, stage, last_updated_time, true"};

// One statement, so the comparison and the write are one transaction.
constexpr Query kUpsert{"upsert_progress",
                        "INSERT INTO save_records"
                        " (app_id, fb_id, coins, level, stage, last_updated_time, app_version, os)"
                        " VALUES ($1, $2, $3, $4, $5, $6, $7, $8)"
                        " ON CONFLICT (app_id, fb_id) DO UPDATE SET"
                        " coins = EXCLUDED.coins, level = EXCLUDED.level, stage = EXCLUDED.stage,"
                        " last_updated_time = EXCLUDED.last_updated_time,"
                        " app_version = EXCLUDED.app_version, os = EXCLUDED.os"
                        " WHERE save_records.last_updated_time <= EXCLUDED.last_updated_time"};

// Changes no row when the player has no record, which is how markForceUpdate can tell.
constexpr Query kMarkForced{
    "mark_forced_progress",
    "UPDATE save_records SET force_update_progress = true WHERE app_id = $1 AND fb_id = $2"};

// The connection itself failed (not just the statement): worth a new one.
class BrokenConnection : public StorageError {
  public:
    using StorageError::StorageError;
};

struct ClearResult {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ClearResult>;

template <typename Integer>
Integer integerField(const PGresult* result, int column) {
    const char* text = PQgetvalue(result, 0, column);
    const std::string_view view(text);
    Integer value{};
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    // The whole text must be one number that fits: for a 32-bit field `2147483648` is refused for
    // its range, and `12x` for what follows the digits.
    if (error != std::errc() || end != view.data() + view.size()) {
        throw StorageError("PostgreSQL gave an unreadable number");
    }
    return value;
}

}  // namespace

// One libpq connection with its prepared statements. Used by one thread at a
// time (the pool sees to that).
class PostgresStorage::Connection {
  public:
    explicit Connection(const std::string& url) {
        // Defaults first: what the URI says overrides them.
        const std::array<const char*, 4> keywords{"connect_timeout", "application_name", "dbname",
                                                  nullptr};
        const std::array<const char*, 4> values{"10", "combwork-server", url.c_str(), nullptr};
        // The last argument makes libpq expand `dbname` as a URI; with 0 the URI would be taken
        // for the name of a database. The two arrays run in parallel and end at the null keyword.
        connection_.reset(PQconnectdbParams(keywords.data(), values.data(), 1));
        if (!connection_ || PQstatus(connection_.get()) != CONNECTION_OK) {
            throw StorageError("cannot connect to PostgreSQL: " + errorText());
        }
        // PQexec gives the result of the last command it ran, so success here means that COMMIT
        // was reached; a failing statement ends the run and gives its own error.
        check(Result(PQexec(connection_.get(), kSchema)), PGRES_COMMAND_OK, "set-up");
        // Prepared statements belong to one database session, so each new connection prepares them
        // again. The table has to exist by now, because PostgreSQL looks up its names while
        // preparing. No parameter types are passed; the server infers them.
        for (const Query& query : {kSelect, kTakeForced, kUpsert, kMarkForced}) {
            check(Result(PQprepare(connection_.get(), query.name, query.sql, 0, nullptr)),
                  PGRES_COMMAND_OK, "prepare");
        }
    }

    // Hands a force mark to one reader only. When two readers both see it, the first UPDATE clears
    // it and returns the record; the second waits for the row, finds the mark gone under
    // PostgreSQL's default isolation and returns nothing, so that reader goes on to the plain read
    // at the end.
    std::optional<StoredProgress> read(const std::string& appId, const std::string& fbId) {
        std::optional<StoredProgress> progress = queryProgress(kSelect, appId, fbId);
        if (!progress || !progress->forceUpdateProgress) {
            return progress;
        }
        // Only one reader takes the mark; the others get the record as it stands.
        if (std::optional<StoredProgress> forced = queryProgress(kTakeForced, appId, fbId)) {
            return forced;
        }
        progress = queryProgress(kSelect, appId, fbId);
        if (progress) {
            // An operator may have set a new mark in the meantime. This reader has not cleared it
            // and so must not report it; it stays in the table for a later read.
            progress->forceUpdateProgress = false;
        }
        return progress;
    }

    // The number strings are named variables because `run` gets only pointers, which must stay
    // valid until the query is done. The statement itself turns an older record away: with time
    // 500 stored, 400 changes no row and gives KeptNewer, while 500 or 600 is stored. Since an
    // equal time passes, repeating the same write after a broken connection does no harm.
    WriteOutcome write(const SaveRecord& record) {
        const std::string coins = std::to_string(record.coins);
        const std::string level = std::to_string(record.level);
        const std::string stage = std::to_string(record.stage);
        const std::string time = std::to_string(record.lastUpdatedTime);
        const Result result = run(
            kUpsert, {record.appId.c_str(), record.fbId.c_str(), coins.c_str(), level.c_str(),
                      stage.c_str(), time.c_str(), record.appVersion.c_str(), record.os.c_str()});
        check(result, PGRES_COMMAND_OK, "write");
        return changedRows(result) > 0 ? WriteOutcome::Stored : WriteOutcome::KeptNewer;
    }

    // False means there is no record to mark; marking one that is already marked still counts as a
    // changed row and gives true.
    bool markForceUpdate(const std::string& appId, const std::string& fbId) {
        const Result result = run(kMarkForced, {appId.c_str(), fbId.c_str()});
        check(result, PGRES_COMMAND_OK, "write");
        return changedRows(result) > 0;
    }

  private:
    struct Finish {
        void operator()(PGconn* connection) const { PQfinish(connection); }
    };

    std::optional<StoredProgress> queryProgress(const Query& query, const std::string& appId,
                                                const std::string& fbId) {
        const Result result = run(query, {appId.c_str(), fbId.c_str()});
        check(result, PGRES_TUPLES_OK, "read");
        if (PQntuples(result.get()) == 0) {
            return std::nullopt;
        }
        StoredProgress progress;
        progress.coins = integerField<std::int32_t>(result.get(), 0);
        progress.level = integerField<std::int32_t>(result.get(), 1);
        progress.stage = integerField<std::int32_t>(result.get(), 2);
        progress.lastUpdatedTime = integerField<std::int64_t>(result.get(), 3);
        // In text format PostgreSQL sends a boolean as `t` or `f`.
        progress.forceUpdateProgress = std::string_view(PQgetvalue(result.get(), 0, 4)) == "t";
        return progress;
    }

    // The null lengths and formats select text format, so each parameter must be zero-terminated
    // and stand in the order of $1, $2 and so on. The result may be null or an error: pass it to
    // `check` before reading it.
    Result run(const Query& query, std::initializer_list<const char*> parameters) {
        return Result(PQexecPrepared(connection_.get(), query.name,
                                     static_cast<int>(parameters.size()), parameters.begin(),
                                     nullptr, nullptr, 0));
    }

    void check(const Result& result, ExecStatusType expected, const char* what) {
        if (result && PQresultStatus(result.get()) == expected) {
            return;
        }
        const std::string message = std::string("PostgreSQL ") + what + " failed: " + errorText();
        // A lost connection gets its own type, which withConnection catches to try again. A
        // statement that failed on a working connection goes to the caller as a plain
        // StorageError.
        if (PQstatus(connection_.get()) != CONNECTION_OK) {
            throw BrokenConnection(message);
        }
        throw StorageError(message);
    }

    // PQcmdTuples gives the count as text, or an empty string when there is none; from_chars then
    // leaves `rows` at 0.
    static int changedRows(const Result& result) {
        const std::string_view text(PQcmdTuples(result.get()));
        int rows = 0;
        std::from_chars(text.data(), text.data() + text.size(), rows);
        return rows;
    }

    // libpq ends its messages with a line break, which is cut off here. The pointer is null only
    // when libpq could not allocate the connection.
    [[nodiscard]] std::string errorText() const {
        std::string text = connection_ ? PQerrorMessage(connection_.get()) : "out of memory";
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
            text.pop_back();
        }
        return text;
    }

    std::unique_ptr<PGconn, Finish> connection_;
};

// The pool's factory reads `url_` through `this`, so `url_` has to be declared before `pool_` in
// the class.
PostgresStorage::PostgresStorage(std::string url, std::size_t connections)
    : url_(std::move(url)),
      pool_(connections, [this] { return std::make_unique<Connection>(url_); }) {
    // Connect once now, so that a wrong address is reported at start-up.
    pool_.acquire();
}

// Defined here, where Connection is a complete type, as destroying the pool's connections
// requires.
PostgresStorage::~PostgresStorage() = default;

// `call` may run twice, so it must be repeatable; the lambdas below only refer to their caller's
// arguments and change none. The inner block ends the first lease before the second is asked for,
// so a thread does not hold two at once. The return type is deduced, so this definition has to
// stand above the methods that use it.
template <typename Call>
auto PostgresStorage::withConnection(Call call) {
    {
        auto lease = pool_.acquire();
        try {
            return call(*lease);
        } catch (const BrokenConnection&) {
            lease.discard();
        }
    }
    auto lease = pool_.acquire();
    try {
        return call(*lease);
    } catch (const BrokenConnection&) {
        // There is no third try: the caller gets the error, which is also a StorageError.
        lease.discard();
        throw;
    }
}

std::optional<StoredProgress> PostgresStorage::read(const std::string& appId,
                                                    const std::string& fbId) {
    return withConnection([&](Connection& connection) { return connection.read(appId, fbId); });
}

Storage::WriteOutcome PostgresStorage::write(const SaveRecord& record) {
    return withConnection([&](Connection& connection) { return connection.write(record); });
}

bool PostgresStorage::markForceUpdate(const std::string& appId, const std::string& fbId) {
    return withConnection(
        [&](Connection& connection) { return connection.markForceUpdate(appId, fbId); });
}

}  // namespace server
