/*
 * Holds the settings in memory, reads them from disk on first use and writes them back when asked.
 * Getters and setters take the mutex, load if needed and work on values_; a real change sets
 * dirty_, and writeIfDirty() later turns the whole map into a file. Loading falls back from the
 * main file to the backup and then to defaults, moving a damaged main file out of the way. The
 * loading state is mutable because even a const getter may trigger the first read. The mutex is
 * recursive since public methods call one another while holding it.
 */
#include "engine/services/SettingsStore.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "engine/services/DurableFile.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Platform.h"
#include "engine/services/WallClock.h"

namespace engine {

namespace {

std::unique_ptr<SettingsStore>& instanceSlot() {
    static std::unique_ptr<SettingsStore> instance;
    return instance;
}

std::string errorText(int error) {
    return std::strerror(error);
}

// The time and tie-breaking count in a damaged file's name, for ordering.
std::pair<int64_t, int64_t> damagedFileOrder(const std::string& suffix) {
    // "1700-2" gives {1700, 2} and a plain "1700" gives {1700, 0}.
    const size_t dash = suffix.find('-');
    // Anything but digits counts as 0, since stoll would throw on it; the cut at 18 digits keeps
    // the number within int64_t.
    const auto number = [](const std::string& text) -> int64_t {
        return text.empty() || text.find_first_not_of("0123456789") != std::string::npos
                   ? 0
                   : std::stoll(text.substr(0, 18));
    };
    if (dash == std::string::npos) {
        return {number(suffix), 0};
    }
    return {number(suffix.substr(0, dash)), number(suffix.substr(dash + 1))};
}

}  // namespace

// Created on the first call. After destroyInstance() earlier pointers are dead, and the next call
// builds a new store that reads the file again.
SettingsStore* SettingsStore::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) {
        instance.reset(new SettingsStore());
    }
    return instance.get();
}

void SettingsStore::destroyInstance() {
    instanceSlot().reset();
}

// The pointer leads into values_, so the caller must hold the mutex and be done with it before the
// map changes. Null means the key is not stored, which the getters turn into their default.
const Value* SettingsStore::find(const std::string& key) const {
    loadIfNeeded();
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    const std::lock_guard guard(mutex_);
    const Value* value = find(key);
    return value != nullptr ? value->asBool() : defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    const std::lock_guard guard(mutex_);
    const Value* value = find(key);
    return value != nullptr ? value->asInt() : defaultValue;
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) const {
    const std::lock_guard guard(mutex_);
    const Value* value = find(key);
    return value != nullptr ? value->asFloat() : defaultValue;
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue) const {
    const std::lock_guard guard(mutex_);
    const Value* value = find(key);
    return value != nullptr ? value->asDouble() : defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) const {
    const std::lock_guard guard(mutex_);
    const Value* value = find(key);
    return value != nullptr ? value->asString() : defaultValue;
}

void SettingsStore::set(const std::string& key, Value value) {
    const std::lock_guard guard(mutex_);
    loadIfNeeded();
    const auto found = values_.find(key);
    // Setting an equal value leaves the store clean, so a later flush costs no disk write.
    // Equality includes the type: storing the integer 1 over true is a change.
    if (found != values_.end() && found->second == value) {
        return;
    }
    values_[key] = std::move(value);
    dirty_ = true;
}

// The setter chosen fixes the type written to the file: for the key "hp", true is saved as "b 2:hp
// 4:true" and the integer 1 as "i 2:hp 1:1".
void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    set(key, Value(value));
}
void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    set(key, Value(value));
}
void SettingsStore::setFloatForKey(const std::string& key, float value) {
    set(key, Value(value));
}
void SettingsStore::setDoubleForKey(const std::string& key, double value) {
    set(key, Value(value));
}
void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Value(value));
}

void SettingsStore::deleteValueForKey(const std::string& key) {
    const std::lock_guard guard(mutex_);
    loadIfNeeded();
    // Deleting a key that is not there changes nothing and causes no write.
    if (values_.erase(key) > 0) {
        dirty_ = true;
    }
}

bool SettingsStore::flush() {
    const std::lock_guard guard(mutex_);
    if (openWriteGroups_ > 0) {
        flushHeld_ = true;
        return true;
    }
    loadIfNeeded();
    return writeIfDirty();
}

void SettingsStore::openWriteGroup() {
    const std::lock_guard guard(mutex_);
    ++openWriteGroups_;
}

bool SettingsStore::closeWriteGroup() {
    const std::lock_guard guard(mutex_);
    // The zero test comes before the decrement, so an unmatched close cannot take the count below
    // zero. With two groups open, the inner close brings it from 2 to 1 and returns; the outer one
    // reaches 0 and goes on only if a flush was held.
    if (openWriteGroups_ == 0 || --openWriteGroups_ > 0 || !flushHeld_) {
        return true;
    }
    flushHeld_ = false;
    // Locks the mutex a second time, which a recursive one allows. The count is 0 by now, so this
    // flush is not held again.
    return flush();
}

bool SettingsStore::flushFromAnotherThread(std::chrono::milliseconds wait) {
    const std::unique_lock guard(mutex_, wait);
    // Gives up when the wait runs out, for instance while the main thread sits in a message box
    // opened under the mutex. A store not yet loaded is left alone, as loading may move files and
    // show a box itself.
    if (!guard.owns_lock() || !loaded_ || openWriteGroups_ > 0) {
        return false;
    }
    // Set and cleared under the mutex, so only messages from this write go to stderr instead of a
    // box.
    quiet_ = true;
    const bool written = writeIfDirty();
    quiet_ = false;
    return written;
}

// Writes nowhere while the file could not be read (it would replace progress
// with defaults) or while another game holds the directory.
bool SettingsStore::writeIfDirty() const {
    // Tested first: with nothing to write the answer is true, even when writing is barred.
    if (!dirty_) {
        return true;
    }
    if (readFailed_ || !ownsStorageDirectory()) {
        return false;
    }
    const std::string path = getFilePath();
    // Zero means success. On an error dirty_ stays set, which is what makes the next flush try
    // again.
    if (const int error =
            replaceFileDurably(path, serializeSettings(values_), path + kBackupSuffix)) {
        if (!toldWriteFailure_) {
            toldWriteFailure_ = true;
            tellPlayer("Your progress cannot be saved (" + errorText(error) +
                       "). The game keeps it and tries again; free some space on the device.");
        }
        return false;
    }
    dirty_ = false;
    toldWriteFailure_ = false;
    return true;
}

void SettingsStore::setStorageDirectory(const std::string& directory) {
    const std::lock_guard guard(mutex_);
    // The old hold must go first, because holdDirectoryIfNeeded() does nothing while lock_ is set
    // and the store would keep holding the old directory. Unflushed values are dropped below, so
    // flush before switching.
    lock_.reset();
    directory_ = directory;
    loaded_ = false;
    readFailed_ = false;
    values_.clear();
    dirty_ = false;
    toldWriteFailure_ = false;
    holdDirectoryIfNeeded();
}

std::string SettingsStore::getStorageDirectory() const {
    return directory_.empty() ? FileUtils::getInstance()->getWritablePath() : directory_;
}

std::string SettingsStore::getFilePath() const {
    return (std::filesystem::path(getStorageDirectory()) / kFileName).string();
}

// A directory that cannot hold a lock file cannot hold the settings either:
// writing is then left to fail (and be told) on its own.
bool SettingsStore::ownsStorageDirectory() const {
    const std::lock_guard guard(mutex_);
    holdDirectoryIfNeeded();
    return lock_->getState() != DataDirLock::State::InUse;
}

bool SettingsStore::isSaving() const {
    const std::lock_guard guard(mutex_);
    // readFailed_ means something only after a read was tried.
    loadIfNeeded();
    return !readFailed_ && ownsStorageDirectory();
}

void SettingsStore::holdDirectoryIfNeeded() const {
    if (!lock_) {
        lock_ = std::make_unique<DataDirLock>(getStorageDirectory());
    }
}

void SettingsStore::loadIfNeeded() const {
    if (loaded_) {
        return;
    }
    // Set before the outcome is known, so a failed read is neither repeated nor reported again on
    // each access until another directory is chosen.
    loaded_ = true;
    holdDirectoryIfNeeded();
    const std::string path = getFilePath();
    FileRead main = readWholeFile(path);
    switch (main.status) {
        // No file is no failure: the map stays empty, the getters give defaults and saving works.
        case FileRead::Status::Missing:
            return;
        case FileRead::Status::Failed:
            // Bars writeIfDirty() from replacing a file whose contents are unknown.
            readFailed_ = true;
            tellPlayer("Your saved progress cannot be read (" + errorText(main.error) +
                       "). The game runs without saving and leaves it as it is.");
            return;
        case FileRead::Status::Read:
            break;
    }
    if (auto parsed = parseSettings(main.bytes)) {
        values_ = std::move(*parsed);
        return;
    }
    // Comes before the restore because a write keeps the file it replaces as the backup; a damaged
    // file still in place would overwrite the good one.
    moveDamagedFileAside(path);
    if (loadBackup()) {
        // Back in place at once, so the next start finds it even if nothing changes.
        dirty_ = true;
        // Writes directly instead of through flush(), so an open write group does not hold it
        // back. values_ has only the backup's contents here, with no half-made change.
        writeIfDirty();
    }
}

// The previous good file, when the main one is damaged. A damaged backup is of no use: it goes.
bool SettingsStore::loadBackup() const {
    const std::string backup = getFilePath() + kBackupSuffix;
    FileRead read = readWholeFile(backup);
    if (read.status != FileRead::Status::Read) {
        return false;
    }
    auto parsed = parseSettings(read.bytes);
    if (!parsed) {
        ::unlink(backup.c_str());
        std::cerr << "Settings backup " << backup << " was damaged too; started from defaults\n";
        return false;
    }
    values_ = std::move(*parsed);
    std::cerr << "Settings restored from " << backup << "\n";
    return true;
}

// Damaged files are named by time, and always sort after the ones before them
// (even when the clock went back), so the oldest are the ones dropped.
void SettingsStore::moveDamagedFileAside(const std::string& path) const {
    std::vector<DamagedFile> kept = listDamagedFiles();
    DamagedFile::Order order{wallClock().nowMs(), 0};
    // If the newest kept file is 5000-1 and the clock says 4000, the new one becomes 5000-2; at
    // 6000 it is simply 6000.
    if (!kept.empty() && kept.back().order.first >= order.first) {
        order = {kept.back().order.first, kept.back().order.second + 1};
    }
    std::string target = path + kDamagedInfix + std::to_string(order.first);
    if (order.second > 0) {
        target += "-" + std::to_string(order.second);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        std::cerr << "Settings file " << path << " is damaged and could not be moved aside\n";
        return;
    }
    std::cerr << "Settings file was damaged; moved it to " << target << "\n";
    kept.push_back({order, target});
    // A disk that keeps damaging the file must not fill up with copies.
    std::error_code error;
    // With six files only the first, the oldest, goes. Adding to i instead of subtracting from
    // size() avoids unsigned wrap-around when there are fewer than five. A failed removal is
    // ignored.
    for (size_t i = 0; i + kMaxDamagedFiles < kept.size(); ++i) {
        std::filesystem::remove(kept[i].path, error);
    }
}

// Oldest first.
std::vector<SettingsStore::DamagedFile> SettingsStore::listDamagedFiles() const {
    const std::string prefix = std::string(kFileName) + kDamagedInfix;
    std::vector<DamagedFile> files;
    std::error_code error;
    // With the error code, a directory that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(getStorageDirectory(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) {
            files.push_back({damagedFileOrder(name.substr(prefix.size())), entry.path().string()});
        }
    }
    // Compares numbers, not names, so a count of 10 comes after 2.
    std::sort(files.begin(), files.end(),
              [](const DamagedFile& a, const DamagedFile& b) { return a.order < b.order; });
    return files;
}

void SettingsStore::tellPlayer(const std::string& message) const {
    if (quiet_) {
        std::cerr << message << "\n";
        return;
    }
    platform().messageBox(message, kMessageTitle);
}

}  // namespace engine
