/*
 * Reads and replaces whole files through POSIX calls, reporting failures as errno values. A failed
 * read is repeated from the start after growing pauses, while a missing file is reported at once.
 * A replacement keeps a fixed order: write and sync the temporary file, link the old file to the
 * backup name, rename the new one into place, sync the directory. The contents must reach the disk
 * before the rename, or a crash could leave the final name on incomplete data. Temporary names are
 * fixed for a path, so replacements of the same path must not overlap.
 */
#include "engine/services/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

namespace engine {

namespace {

// Waits between read attempts: about 1.5 s in all before a read error stands.
constexpr int kReadRetryDelaysMs[] = {20, 60, 150, 400, 900};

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

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // Closes now, reporting whether the close succeeded (it can fail on write-back).
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

  private:
    // Set to -1 once closed, so the destructor does not close a number that may by then belong to
    // another file.
    int fd_;
};

int openRetryingInterrupts(const char* path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

FileRead readOnce(const std::string& path) {
    FileRead result;
    FileDescriptor file(openRetryingInterrupts(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        result.error = errno;
        // Only ENOENT counts as missing, so a caller can tell an absent file from one that could
        // not be read.
        result.status = errno == ENOENT ? FileRead::Status::Missing : FileRead::Status::Failed;
        return result;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result.error = errno;
            result.status = FileRead::Status::Failed;
            // Partial contents are dropped, so bytes are filled only when the status is Read.
            result.bytes.clear();
            return result;
        }
        if (got == 0) {
            result.status = FileRead::Status::Read;
            return result;
        }
        result.bytes.append(buffer, static_cast<size_t>(got));
    }
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // write() sets no errno when it returns 0, so one is supplied for the caller to
            // report.
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        // write() may take less than asked: of 100 bytes with 60 written, the last 40 go round
        // again.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Makes a rename in the directory durable, since syncing a file does not cover its directory
// entry.
int syncDirectory(const std::string& directory) {
    FileDescriptor dir(
        openRetryingInterrupts(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) {
        return errno;
    }
    return ::fsync(dir.get()) == 0 ? 0 : errno;
}

// The current file under the backup name, replacing the previous backup in
// one step. A file system without hard links just keeps no backup.
void rotateBackup(const std::string& path, const std::string& backupPath) {
    // link() refuses a name that exists, so the link is made under a staging name, cleared of
    // leftovers, and then renamed over the old backup.
    const std::string staging = backupPath + ".tmp";
    ::unlink(staging.c_str());
    if (::link(path.c_str(), staging.c_str()) != 0) {
        return;
    }
    if (::rename(staging.c_str(), backupPath.c_str()) != 0) {
        ::unlink(staging.c_str());
    }
}

}  // namespace

FileRead readWholeFile(const std::string& path) {
    FileRead result = readOnce(path);
    // Makes up to six attempts in total; the pauses block the calling thread.
    for (const int delayMs : kReadRetryDelaysMs) {
        if (result.status != FileRead::Status::Failed) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        result = readOnce(path);
    }
    return result;
}

int replaceFileDurably(const std::string& path, std::string_view bytes,
                       const std::string& backupPath) {
    const std::string temporary = path + ".tmp";
    FileDescriptor file(
        openRetryingInterrupts(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.valid()) {
        return errno;
    }
    // The chain stops at the first failure, so errno belongs to that step; it is saved before
    // unlink() can change it.
    if (!writeAll(file.get(), bytes) || ::fsync(file.get()) != 0 || !file.close()) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return error;
    }
    if (!backupPath.empty() && ::access(path.c_str(), F_OK) == 0) {
        rotateBackup(path, backupPath);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return error;
    }
    // A bare file name has an empty parent, which stands for the working directory.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return syncDirectory(parent.empty() ? std::string(".") : parent.string());
}

}  // namespace engine
