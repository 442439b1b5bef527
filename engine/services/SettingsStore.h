#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/DataDirLock.h"
#include "engine/services/SettingsFile.h"

namespace engine {

// The game's persistent key-value store: typed values by key, kept in one file
// ("settings.dat", format in SettingsFile.h) in the storage directory.
//
// - Values set are held in memory until flush() writes them all.
// - flush() is atomic and durable (DurableFile.h): a crash at any moment leaves
//   either the old or the new file, never a mix. The file it replaces is kept
//   as "settings.dat.bak".
// - The file is read on the first access after the directory is chosen. A read
//   error is tried again; one that persists leaves the file alone, and the
//   game runs on defaults without saving (the player is told). Only a file read
//   in full that fails its checksum or format is damaged: it is moved aside
//   ("settings.dat.damaged-<ms>", the newest kMaxDamagedFiles kept) and the
//   backup is used in its place, or the defaults when the backup is no good
//   either. It never crashes the game.
// - A flush that cannot write (a full or read-only disk) keeps every value in
//   memory and is tried again at the next flush; the player is told once until
//   a flush succeeds again.
// - The store holds the storage directory (DataDirLock) from the moment it is
//   chosen until the store is dropped or another directory is chosen. While
//   another game holds it, nothing is ever written there.
// - A value stored as one kind and read as another is converted as Value does
//   (a stored 1 reads true, a stored "12" reads 12).
//
// One instance per process through getInstance(); destroyInstance() drops it
// (unflushed values are lost, as in a crash) and lets go of the directory.
// Main thread only, but for flushFromAnotherThread, which is there for a game
// that must end while its main thread is stuck.
class SettingsStore {
  public:
    static constexpr const char* kFileName = "settings.dat";
    static constexpr const char* kBackupSuffix = ".bak";
    static constexpr const char* kDamagedInfix = ".damaged-";
    static constexpr int kMaxDamagedFiles = 5;
    static constexpr const char* kMessageTitle = "Error!";

    static SettingsStore* getInstance();
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes every value; false when nothing could be written (the values stay
    // in memory and the old file stays as it was). Inside a write group it
    // only notes that a write is due and answers true; the group writes.
    bool flush();
    // Used by SettingsWriteGroup: flushes are held while a group is open, and
    // closing the last one flushes once if any flush was asked for.
    void openWriteGroup();
    bool closeWriteGroup();
    // flush() for a thread other than the main one: waits at most `wait` for
    // the store (the main thread may be inside it), writes without telling the
    // player, and gives false when it could not write. Nothing is written in
    // the middle of a write group: the file keeps the state before it.
    bool flushFromAnotherThread(std::chrono::milliseconds wait);

    // Default: FileUtils' writable path. Choosing another directory drops the
    // values in memory and takes hold of the new one; the next access reads
    // that directory's file.
    void setStorageDirectory(const std::string& directory);
    [[nodiscard]] std::string getStorageDirectory() const;
    [[nodiscard]] std::string getFilePath() const;
    // False while another game holds the storage directory.
    [[nodiscard]] bool ownsStorageDirectory() const;
    // False when the file could not be read and the store runs without saving.
    [[nodiscard]] bool isSaving() const;

  private:
    SettingsStore() = default;

    const Value* find(const std::string& key) const;
    void set(const std::string& key, Value value);
    bool writeIfDirty() const;
    void holdDirectoryIfNeeded() const;
    void loadIfNeeded() const;
    bool loadBackup() const;
    struct DamagedFile {
        using Order = std::pair<int64_t, int64_t>;  // time in ms, then a count
        Order order;
        std::string path;
    };
    void moveDamagedFileAside(const std::string& path) const;
    [[nodiscard]] std::vector<DamagedFile> listDamagedFiles() const;
    void tellPlayer(const std::string& message) const;

    // Every public operation holds it, so that flushFromAnotherThread sees
    // the values whole.
    mutable std::recursive_timed_mutex mutex_;
    std::string directory_;
    mutable std::unique_ptr<DataDirLock> lock_;
    mutable bool loaded_ = false;
    mutable bool readFailed_ = false;
    mutable SettingsMap values_;
    mutable bool dirty_ = false;
    mutable bool toldWriteFailure_ = false;
    mutable bool quiet_ = false;
    int openWriteGroups_ = 0;
    bool flushHeld_ = false;
};

}  // namespace engine
