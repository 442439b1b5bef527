#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace server {

// One player's saved progress as the game uploads it.
struct SaveRecord {
    std::string appId;
    std::string fbId;
    std::int32_t coins = 0;
    std::int32_t level = 0;
    std::int32_t stage = 0;
    std::int64_t lastUpdatedTime = 0;  // seconds since 1970, as the game's network clock had it
    std::string appVersion;
    std::string os;
};

// What a read hands back: the stored progress, and whether an operator asked
// that it replace the player's local copy.
struct StoredProgress {
    std::int32_t coins = 0;
    std::int32_t level = 0;
    std::int32_t stage = 0;
    std::int64_t lastUpdatedTime = 0;
    bool forceUpdateProgress = false;
};

// A database that could not do what was asked (gone, full, broken). The
// message is for the server's log and never holds a credential.
class StorageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Where saved progress lives, keyed by (appId, fbId). Implementations are
// safe to call from many request threads at once; every call is one
// transaction, done and durable before it returns. Failures throw
// StorageError.
class Storage {
  public:
    enum class WriteOutcome {
        Stored,
        // The stored record is newer; it was kept and nothing changed, so a late
        // upload from another device cannot roll progress back.
        KeptNewer,
    };

    virtual ~Storage() = default;

    // The player's record, or nothing for a player never saved. A record an
    // operator marked is handed out once with forceUpdateProgress true, and the
    // mark is cleared in the same transaction.
    virtual std::optional<StoredProgress> read(const std::string& appId,
                                               const std::string& fbId) = 0;
    // Inserts or replaces the record unless the stored one has a later
    // lastUpdatedTime (an equal time replaces it).
    virtual WriteOutcome write(const SaveRecord& record) = 0;
    // Marks the player's record so that the next read forces it onto the
    // game. False when there is no such record.
    virtual bool markForceUpdate(const std::string& appId, const std::string& fbId) = 0;
};

}  // namespace server
