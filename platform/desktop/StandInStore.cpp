/*
 * Keeps a small map of strings in step with a text file. The constructor reads the file once,
 * get() answers from memory, and each accepted set() rewrites the whole file.
 */
#include "platform/desktop/StandInStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Keys and values are single lines of printable text; nothing else is kept.
bool isStorable(const std::string& text) {
    return std::ranges::none_of(text, [](char c) { return c == '\n' || c == '\r' || c == '\0'; });
}

}  // namespace

StandInStore::StandInStore(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first '=', so values may contain more. When a key is repeated, the last
        // line wins.
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) {
            continue;
        }
        values_[line.substr(0, equals)] = line.substr(equals + 1);
    }
}

std::string StandInStore::get(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::string() : found->second;
}

bool StandInStore::set(const std::string& key, const std::string& value) {
    // A key with '=' would read back wrongly: "a=b" with value "c" returns as "a" with "b=c".
    // Refused pairs are not kept in memory either.
    if (key.empty() || key.find('=') != std::string::npos || !isStorable(key) ||
        !isStorable(value)) {
        return false;
    }
    values_[key] = value;
    return write();
}

bool StandInStore::write() const {
    const std::string temporary = path_ + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const auto& [key, value] : values_) {
            out << key << '=' << value << '\n';
        }
        // Flushing brings out write errors, such as a full disk, before the old file is replaced.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code problem;
    std::filesystem::rename(temporary, path_, problem);
    return !problem;
}
