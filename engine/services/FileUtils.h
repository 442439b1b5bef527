#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Value.h"

namespace engine {

// Finds and reads the game's files: resource search paths (tried in order),
// a lookup table of aliases (a name the game uses → the file to open), whole
// files as text or bytes, and property lists as dictionaries or arrays.
// Also says where the game may write (the writable path).
// One instance per process, reached through getInstance(); destroyInstance()
// drops it so a test starts clean. Main thread only. Reading never fails
// loudly: a missing or unreadable file gives an empty result.
class FileUtils {
  public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // Search paths are directories; a trailing '/' is added when missing. A path
    // already in the list moves to where it is added (front or back). With no search paths at all,
    // relative names are taken relative to the working directory.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The table maps a file name to another (relative) one; it is applied before
    // the search. Values that are not texts are ignored.
    void setFilenameLookupDictionary(const ValueMap& dictionary);
    // A plist whose root holds "filenames" (the table) and "metadata" with
    // "version" 1. Returns false, leaving the table as it was, otherwise.
    bool loadFilenameLookupDictionaryFromFile(const std::string& filename);

    // The full path of an existing regular file, or "" when none is found.
    // Absolute names are not searched (but still looked up and checked).
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    static bool isAbsolutePath(const std::string& path);

    // The names ("directory/file") of the regular files in `directory` under
    // any search path, each once, sorted.
    std::vector<std::string> listFiles(const std::string& directory) const;

    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    // Empty when the file is missing, malformed, or its root is of another kind.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;

    // Ends with '/'. Default: "$XDG_DATA_HOME/combwork/" (or "~/.local/share/combwork/");
    // it is not created here.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

  private:
    FileUtils() = default;
    Value readPlist(const std::string& filename) const;

    std::vector<std::string> searchPaths_;
    std::unordered_map<std::string, std::string> filenameLookup_;
    std::string writablePath_;
};

}  // namespace engine
