#pragma once

#include <string>

#include "engine/services/SettingsFile.h"

namespace engine {

// The game's persistent key-value store: typed values by key, kept in one file
// ("settings.dat", format in SettingsFile.h) in the storage directory.
//
// - Values set are held in memory until flush() writes them all.
// - flush() is atomic and durable: the file is written in full to a temporary
//   file beside it, synced, renamed over the old one, and the directory synced.
//   A crash at any moment leaves either the old or the new file, never a mix.
// - The file is read on the first access after the directory is chosen. A
//   damaged or truncated file is moved aside ("settings.dat.damaged-<ms>") and
//   the store starts from defaults; it never crashes the game.
// - A value stored as one kind and read as another is converted as Value does
//   (a stored 1 reads true, a stored "12" reads 12).
//
// One instance per process through getInstance(); destroyInstance() drops it
// (unflushed values are lost, as in a crash). Main thread only.
class SettingsStore {
  public:
    static constexpr const char* kFileName = "settings.dat";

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

    // Writes every value; false when the file could not be written (the values
    // stay in memory and the old file stays as it was). Inside a write group it
    // only notes that a write is due and answers true; the group writes.
    bool flush();

    // Used by SettingsWriteGroup: flushes are held while a group is open, and
    // closing the last one flushes once if any flush was asked for.
    void openWriteGroup();
    bool closeWriteGroup();

    // Default: FileUtils' writable path. Choosing another directory drops the
    // values in memory; the next access reads that directory's file.
    void setStorageDirectory(const std::string& directory);
    std::string getStorageDirectory() const;
    std::string getFilePath() const;

  private:
    SettingsStore() = default;

    const Value* find(const std::string& key) const;
    void set(const std::string& key, Value value);
    void loadIfNeeded() const;
    void moveDamagedFileAside() const;

    std::string directory_;
    mutable bool loaded_ = false;
    mutable SettingsMap values_;
    bool dirty_ = false;
    int openWriteGroups_ = 0;
    bool flushHeld_ = false;
};

}  // namespace engine
