#pragma once

#include <string>
#include <vector>

// Reads a committed list: one entry per line; blank lines and lines starting
// with '#' are skipped, trailing spaces trimmed. Empty when the file is missing.
std::vector<std::string> readListFile(const std::string& path);
