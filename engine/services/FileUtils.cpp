/*
 * Turns the name the game uses into a real path and reads what is there. The reading methods go
 * through fullPathForFilename(), which applies the alias table once and then tries the search
 * paths in order. The path goes to readWholeFile(), and for property lists the text goes on to the
 * plist parser. An empty path or container stands for failure along the way, so a caller of
 * getStringFromFile() or getDataFromFile() cannot tell a missing file from an empty one.
 */
#include "engine/services/FileUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/services/PlistReader.h"

namespace engine {

namespace {

// The one slot that getInstance() fills and destroyInstance() empties.
std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

// An empty path stays empty, so it keeps meaning the working directory instead of becoming the
// root "/".
std::string asDirectory(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

// stat() follows symbolic links, so a link to a file counts and a directory does not.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

template <class Container>
Container readWholeFile(const std::string& path) {
    Container contents;
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!file) {
        return contents;
    }
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        contents.insert(contents.end(), buffer, buffer + got);
    }
    std::fclose(file);
    return contents;
}

// A variable that is set but empty counts as unset. HOME=/home/u gives
// "/home/u/.local/share/combwork/"; with neither variable the path starts at "./".
std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome) {
        return asDirectory(dataHome) + "combwork/";
    }
    const char* home = std::getenv("HOME");
    return asDirectory(home && *home ? home : ".") + ".local/share/combwork/";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) {
        instance.reset(new FileUtils());
    }
    return instance.get();
}

// Pointers from getInstance() dangle after this. The next getInstance() makes a new object with no
// search paths and no aliases.
void FileUtils::destroyInstance() {
    instanceSlot().reset();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string directory = asDirectory(path);
    // Erasing first keeps each directory in the list once. The comparison is on the text with its
    // slash, so "res" and "res/" are the same entry but "./res" is another.
    std::erase(searchPaths_, directory);
    searchPaths_.push_back(std::move(directory));
    if (front) {
        // Brings the new last entry to the front and keeps the order of the rest: a/, b/, c/
        // becomes c/, a/, b/.
        std::rotate(searchPaths_.begin(), searchPaths_.end() - 1, searchPaths_.end());
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& path : paths) {
        // A repeated path ends up at its last position: a, b, a gives b/, a/.
        addSearchPath(path);
    }
}

void FileUtils::setFilenameLookupDictionary(const ValueMap& dictionary) {
    filenameLookup_.clear();
    for (const auto& [alias, target] : dictionary) {
        if (target.getType() == Value::Type::STRING) {
            filenameLookup_[alias] = target.asString();
        }
    }
}

bool FileUtils::loadFilenameLookupDictionaryFromFile(const std::string& filename) {
    // The dictionary file is itself found through the aliases and search paths in force now.
    const ValueMap root = getValueMapFromFile(filename);
    const auto metadata = root.find("metadata");
    const auto filenames = root.find("filenames");
    if (metadata == root.end() || filenames == root.end() ||
        filenames->second.getType() != Value::Type::MAP) {
        return false;
    }
    const ValueMap& meta = metadata->second.asValueMap();
    const auto version = meta.find("version");
    if (version == meta.end() || version->second.asInt() != 1) {
        return false;
    }
    setFilenameLookupDictionary(filenames->second.asValueMap());
    return true;
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return {};
    }
    // The alias is looked up once; its target is not looked up again.
    const auto alias = filenameLookup_.find(filename);
    const std::string& name = alias != filenameLookup_.end() ? alias->second : filename;
    if (isAbsolutePath(name) || searchPaths_.empty()) {
        return isRegularFile(name) ? name : std::string();
    }
    // The first match wins. With paths a/ and b/ and the alias x.png for hd/x.png, this tries
    // a/hd/x.png, then b/hd/x.png.
    for (const std::string& directory : searchPaths_) {
        std::string candidate = directory + name;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

std::vector<std::string> FileUtils::listFiles(const std::string& directory) const {
    std::string prefix = directory;
    if (!prefix.empty() && prefix.back() != '/') {
        prefix += '/';
    }
    std::set<std::string> names;
    // A single empty root makes the loop below look relative to the working directory.
    const std::vector<std::string> roots =
        searchPaths_.empty() ? std::vector<std::string>{""} : searchPaths_;
    for (const std::string& root : roots) {
        std::error_code error;
        // The error code makes a directory that is missing under one root give no entries instead
        // of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(root + prefix, error)) {
            if (entry.is_regular_file(error)) {
                // Stored without the root, so a file found under two roots merges into one name.
                names.insert(prefix + entry.path().filename().string());
            }
        }
    }
    return {names.begin(), names.end()};
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    return readWholeFile<std::string>(fullPathForFilename(filename));
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    return readWholeFile<std::vector<uint8_t>>(fullPathForFilename(filename));
}

Value FileUtils::readPlist(const std::string& filename) const {
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        return {};
    }
    return parsePlist(readWholeFile<std::string>(path));
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    return readPlist(filename).asValueMap();
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    return readPlist(filename).asValueVector();
}

std::string FileUtils::getWritablePath() const {
    return writablePath_.empty() ? defaultWritablePath() : writablePath_;
}

// An empty path brings the default back, because getWritablePath() takes an empty member as not
// set.
void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = asDirectory(path);
}

}  // namespace engine
