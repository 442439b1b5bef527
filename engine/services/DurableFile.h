#pragma once

#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and writes for files that hold a player's progress: a
// passing error is tried again instead of being taken for a missing file, and
// a replacement is atomic and durable, so a crash or a full disk never leaves
// a file that is neither the old one nor the new one. Any thread; they share
// nothing but the files.

struct FileRead {
    enum class Status { Read, Missing, Failed };
    Status status = Status::Missing;
    std::string bytes;
    int error = 0;  // errno of the last attempt when Failed
};

// Reads the whole file. Any failure but a missing file (a descriptor limit, an
// interrupted call, a busy device, a denied access) is tried again a few
// times over about a second before it counts as Failed.
FileRead readWholeFile(const std::string& path);

// Writes `bytes` to `path` through a temporary file beside it, synced, renamed
// over the old file, and the directory synced. When `backupPath` is given and
// `path` exists, the old file first becomes the backup (a hard link, renamed
// over the previous backup), so `path` never goes missing on the way. Returns
// 0, or the errno of the step that failed (the old file is then untouched).
int replaceFileDurably(const std::string& path, std::string_view bytes,
                       const std::string& backupPath = {});

}  // namespace engine
