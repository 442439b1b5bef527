#include "engine/services/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <memory>
#include <utility>

#include "engine/services/FileUtils.h"
#include "engine/services/WallClock.h"

namespace engine {

namespace {

std::unique_ptr<SettingsStore>& instanceSlot() {
    static std::unique_ptr<SettingsStore> instance;
    return instance;
}

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, reporting whether the close succeeded (it can fail on write-back).
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

  private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

enum class ReadResult { Read, Missing, Failed };

ReadResult readAll(const std::string& path, std::string& out) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return ReadResult::Failed;
        }
        if (got == 0) {
            return ReadResult::Read;
        }
        out.append(buffer, static_cast<size_t>(got));
    }
}

bool syncDirectory(const std::string& directory) {
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.valid() && ::fsync(dir.get()) == 0;
}

// Writes `bytes` to `path` so that `path` holds either its old contents or all
// of `bytes`, and keeps them across a power cut.
bool replaceFileDurably(const std::string& directory, const std::string& path,
                        std::string_view bytes) {
    const std::string temporary = path + ".tmp";
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    const bool written =
        file.valid() && writeAll(file.get(), bytes) && ::fsync(file.get()) == 0 && file.close();
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return syncDirectory(directory);
}

}  // namespace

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

const Value* SettingsStore::find(const std::string& key) const {
    loadIfNeeded();
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Value* value = find(key);
    return value ? value->asBool() : defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Value* value = find(key);
    return value ? value->asInt() : defaultValue;
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) const {
    const Value* value = find(key);
    return value ? value->asFloat() : defaultValue;
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue) const {
    const Value* value = find(key);
    return value ? value->asDouble() : defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) const {
    const Value* value = find(key);
    return value ? value->asString() : defaultValue;
}

void SettingsStore::set(const std::string& key, Value value) {
    loadIfNeeded();
    const auto found = values_.find(key);
    if (found != values_.end() && found->second == value) {
        return;
    }
    values_[key] = std::move(value);
    dirty_ = true;
}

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
    loadIfNeeded();
    if (values_.erase(key) > 0) {
        dirty_ = true;
    }
}

bool SettingsStore::flush() {
    if (openWriteGroups_ > 0) {
        flushHeld_ = true;
        return true;
    }
    loadIfNeeded();
    if (!dirty_) {
        return true;
    }
    const std::string directory = getStorageDirectory();
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (!replaceFileDurably(directory, getFilePath(), serializeSettings(values_))) {
        return false;
    }
    dirty_ = false;
    return true;
}

void SettingsStore::openWriteGroup() {
    ++openWriteGroups_;
}

bool SettingsStore::closeWriteGroup() {
    if (openWriteGroups_ == 0 || --openWriteGroups_ > 0 || !flushHeld_) {
        return true;
    }
    flushHeld_ = false;
    return flush();
}

void SettingsStore::setStorageDirectory(const std::string& directory) {
    directory_ = directory;
    loaded_ = false;
    values_.clear();
    dirty_ = false;
}

std::string SettingsStore::getStorageDirectory() const {
    return directory_.empty() ? FileUtils::getInstance()->getWritablePath() : directory_;
}

std::string SettingsStore::getFilePath() const {
    return (std::filesystem::path(getStorageDirectory()) / kFileName).string();
}

void SettingsStore::loadIfNeeded() const {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    std::string text;
    switch (readAll(getFilePath(), text)) {
        case ReadResult::Missing:
            return;
        case ReadResult::Failed:
            moveDamagedFileAside();
            return;
        case ReadResult::Read:
            break;
    }
    if (auto parsed = parseSettings(text)) {
        values_ = std::move(*parsed);
    } else {
        moveDamagedFileAside();
    }
}

void SettingsStore::moveDamagedFileAside() const {
    const std::string path = getFilePath();
    const std::string stem = path + ".damaged-" + std::to_string(wallClock().nowMs());
    std::string target = stem;
    for (int n = 1; std::filesystem::exists(target); ++n) {
        target = stem + "-" + std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) == 0) {
        std::cerr << "Settings file was damaged; moved it to " << target
                  << " and started from defaults\n";
    } else {
        std::cerr << "Settings file " << path << " is damaged and could not be moved aside\n";
    }
}

}  // namespace engine
