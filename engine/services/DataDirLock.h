#pragma once

#include <string>

namespace engine {

// An exclusive hold on a data directory, so that two games never write the
// same files: a lock file in the directory, locked with flock for as long as
// the object lives. The operating system drops the lock when the process
// ends, however it ends, so a crash never leaves the directory held.
//
// The lock belongs to the open file: a second DataDirLock on the same
// directory, in this process or another, finds it held. Whoever owns the
// object owns the directory (the SettingsStore).
class DataDirLock {
  public:
    static constexpr const char* kFileName = "combwork.lock";

    enum class State {
        Held,         // this object holds the directory
        InUse,        // another holder has it
        Unavailable,  // no lock file could be made there (a missing or read-only directory)
    };

    // Tries once, without waiting; creates the directory when it is missing.
    explicit DataDirLock(const std::string& directory);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    [[nodiscard]] State getState() const { return state_; }

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace engine
