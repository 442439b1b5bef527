/*
 * Reads a text file into entries, keeping order and duplicates.
 */
#include "ListFile.h"

#include <fstream>

std::vector<std::string> readListFile(const std::string& path) {
    std::vector<std::string> entries;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // For an all-blank line npos + 1 wraps to 0, erasing everything.
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty() && line.front() != '#') {
            entries.push_back(line);
        }
    }
    return entries;
}
