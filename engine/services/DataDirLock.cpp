/*
 * Takes a non-blocking exclusive flock in the constructor and keeps the descriptor open until the
 * destructor, since closing it gives up the lock.
 */
#include "engine/services/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace engine {

DataDirLock::DataDirLock(const std::string& directory) {
    // Not checked, because without the directory the open below fails and leaves the state
    // Unavailable.
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    const std::string path = (std::filesystem::path(directory) / kFileName).string();
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        return;
    }
    int result = 0;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::Held;
        return;
    }
    // errno is read before close(), which may overwrite it.
    state_ = errno == EWOULDBLOCK ? State::InUse : State::Unavailable;
    ::close(fd_);
    fd_ = -1;
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace engine
